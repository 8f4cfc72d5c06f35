#!/bin/sh
# Renders the SOP Designer (its list page, its text page and the "SOP Help File" window) to
# docs/screenshots/designer-*.png under a virtual X server, over a copy of the shipped database.
#     tools/screenshot-designer.sh [build folder]   (default build/test)
# Needs xvfb (xvfb-run); installs it with apt-get when missing.
set -eu
. "$(dirname "$0")/screenshots.sh"
velmora_render_shots "${1:-$(cd "$(dirname "$0")/.." && pwd)/build/test}" velmora_designer_shots \
    tools/authoring/velmora_designer_shots
