#!/bin/sh
# Renders docs/screenshots/questionnaire.png and questprompt.png under a virtual X server.
#     tools/screenshot-questionnaire.sh [build folder]   (default build/test)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
cmake --build "$build" --target velmora_authoring_shots -j4
mkdir -p "$root/docs/screenshots"
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/tests/authoring/velmora_authoring_shots" "$root/docs/screenshots"
