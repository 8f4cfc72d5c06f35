#!/bin/sh
# Renders the required-SOP list and its two dialogs to docs/screenshots/sop-list.png,
# sop-information.png and select-sop.png under a virtual X server, over a copy of the shipped
# database with a sample facility.
#     tools/screenshot-list.sh [build folder]   (default build/test)
# Needs xvfb (xvfb-run); installs it with apt-get when missing.
set -eu
. "$(dirname "$0")/screenshots.sh"
velmora_render_shots "${1:-$(cd "$(dirname "$0")/.." && pwd)/build/test}" velmora_list_shots \
    tools/authoring/velmora_list_shots
