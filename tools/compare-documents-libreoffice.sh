#!/bin/sh
# Converts every shipped RTF help document with LibreOffice and compares its page count and
# orientation with the PDF that the catalogue builder wrote beside it.
#     tools/compare-documents-libreoffice.sh [build folder]   (default build/test)
# Needs soffice (libreoffice-writer-nogui) and pdfinfo (poppler-utils); the build must have
# run. Prints one line per document and exits with 1 when any of them differ.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
help="$build/app/HelpResources"
command -v soffice >/dev/null || { echo "soffice is not installed" >&2; exit 2; }
command -v pdfinfo >/dev/null || { echo "pdfinfo (poppler-utils) is not installed" >&2; exit 2; }
[ -d "$help" ] || { echo "$help is missing: build the catalogue first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# pages and orientation of a PDF: "2 landscape"
describe() {
    pdfinfo "$1" | awk '/^Pages:/ { pages = $2 }
        /^Page size:/ { orientation = ($3 > $5) ? "landscape" : "portrait" }
        END { print pages, orientation }'
}

status=0
printf '%-55s %-16s %-16s %s\n' "Document" "PDF" "LibreOffice" "Result"
find "$help" -name '*.RTF' | sort | while IFS= read -r rtf; do
    name=${rtf#"$help"/}
    name=${name%.RTF}
    mkdir -p "$work/out"
    soffice -env:UserInstallation="file://$work/profile" --headless --convert-to pdf \
        --outdir "$work/out" "$rtf" >/dev/null 2>&1 || true
    converted="$work/out/$(basename "$name").pdf"
    ours=$(describe "$help/$name.PDF")
    if [ -f "$converted" ]; then
        theirs=$(describe "$converted")
    else
        theirs="not converted"
    fi
    result=same
    [ "$ours" = "$theirs" ] || result=DIFFERENT
    printf '%-55s %-16s %-16s %s\n' "$name" "$ours" "$theirs" "$result"
    rm -f "$converted"
    [ "$result" = same ]
done || status=1
exit $status
