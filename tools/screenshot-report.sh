#!/bin/sh
# Renders docs/screenshots/sop-preview.png (the print preview of a printed SOP),
# docs/screenshots/sop-page1.png (page 1 of the SOP as PDF, through pdftoppm) and
# docs/screenshots/foodcode.png (the food-code display) from a filled-in copy of the shipped
# database, under a virtual X server.
#     tools/screenshot-report.sh [build folder]   (default build/test)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
cmake --build "$build" --target velmora_report_shots velmora_catalogue_data -j4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1600x1200x24" \
    "$build/tests/authoring/velmora_report_shots" "$build/app/Data/Velmora.sqlite" "$out"
mkdir -p "$root/docs/screenshots"
cp "$out/preview.png" "$root/docs/screenshots/sop-preview.png"
cp "$out/foodcode.png" "$root/docs/screenshots/foodcode.png"
pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$out/sop.pdf" "$root/docs/screenshots/sop-page1"
