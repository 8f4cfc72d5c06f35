#!/bin/sh
# Renders the SOP Designer (its list page, its text page and the "SOP Help File" window) to
# docs/screenshots/designer-*.png under a virtual X server, over a copy of the shipped database.
#     tools/screenshot-designer.sh [build folder]   (default build/test)
# Needs xvfb (xvfb-run); installs it with apt-get when missing.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
. "$root/tools/shots/screenshots.sh"
cmake --build "$build" --target velmora_designer_shots velmora_catalogue_data -j4
mkdir -p "$root/docs/screenshots"
velmora_run_shots "$build/tools/authoring/velmora_designer_shots" "$root/docs/screenshots" \
    "$build/app"
