#!/bin/sh
# Regenerates the LibreOffice fixtures of the RTF tests. Needs LibreOffice (Debian:
# libreoffice-writer-nogui) and a built velmora-rtf; the tests only read the committed files.
#   lo-NAME.rtf         LibreOffice's RTF of the hand-written fixtures/NAME.html or NAME.fodt
#   lo-reread-NAME.rtf  our rewrite of lo-NAME.rtf, opened and saved again by LibreOffice:
#                       shows that LibreOffice reads what the writer produces
# usage: tools/rtf/make-fixtures.sh path/to/velmora-rtf
set -eu
tool=$(realpath "${1:?usage: make-fixtures.sh path/to/velmora-rtf}")
here=$(cd "$(dirname "$0")" && pwd)
out=$here/../../tests/kit/rtf/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert() {  # convert SOURCE [INFILTER]: LibreOffice's RTF of SOURCE into $work/out
    soffice -env:UserInstallation=file://"$work/profile" --headless ${2:+--infilter="$2"} \
        --convert-to rtf:"Rich Text Format" --outdir "$work/out" "$1" >/dev/null 2>&1
}
for src in "$here"/fixtures/*.html "$here"/fixtures/*.fodt; do
    name=$(basename "$src")
    name=${name%.*}
    case $src in
    *.html) convert "$src" "HTML (StarWriter)" ;;
    *) convert "$src" ;;
    esac
    cp "$work/out/$name.rtf" "$out/lo-$name.rtf"
    "$tool" roundtrip "$out/lo-$name.rtf" "$work/ours-$name.rtf"
    convert "$work/ours-$name.rtf" "Rich Text Format"
    cp "$work/out/ours-$name.rtf" "$out/lo-reread-$name.rtf"
    echo "lo-$name.rtf lo-reread-$name.rtf"
done
