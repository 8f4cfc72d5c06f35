#!/bin/sh
# Regenerates the LibreOffice fixtures of the RTF tests. Needs LibreOffice (Debian:
# libreoffice-writer-nogui) and a built velmora-rtf; the tests only read the committed files.
#   lo-NAME.rtf         LibreOffice's RTF of the hand-written fixtures/NAME.html
#   lo-reread-NAME.rtf  our rewrite of lo-NAME.rtf, opened and saved again by LibreOffice:
#                       shows that LibreOffice reads what the writer produces
# usage: tools/rtf/make-fixtures.sh path/to/velmora-rtf
set -eu
tool=$(realpath "${1:?usage: make-fixtures.sh path/to/velmora-rtf}")
here=$(cd "$(dirname "$0")" && pwd)
out=$here/../../tests/kit/rtf/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert() {  # convert INFILTER SOURCE: LibreOffice's RTF of SOURCE into $work/out
    soffice -env:UserInstallation=file://"$work/profile" --headless --infilter="$1" \
        --convert-to rtf:"Rich Text Format" --outdir "$work/out" "$2" >/dev/null 2>&1
}
for src in "$here"/fixtures/*.html; do
    name=$(basename "$src" .html)
    convert "HTML (StarWriter)" "$src"
    cp "$work/out/$name.rtf" "$out/lo-$name.rtf"
    "$tool" roundtrip "$out/lo-$name.rtf" "$work/ours-$name.rtf"
    convert "Rich Text Format" "$work/ours-$name.rtf"
    cp "$work/out/ours-$name.rtf" "$out/lo-reread-$name.rtf"
    echo "lo-$name.rtf lo-reread-$name.rtf"
done
