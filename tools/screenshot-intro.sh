#!/bin/sh
# Renders the two introduction screens to docs/screenshots/introduction-1.png and
# introduction-2.png under a virtual X server, over a copy of the shipped catalogue.
#     tools/screenshot-intro.sh [build folder]   (default build/test)
# Needs xvfb (xvfb-run); installs it with apt-get when missing.
set -eu
. "$(dirname "$0")/screenshots.sh"
velmora_render_shots "${1:-$(cd "$(dirname "$0")/.." && pwd)/build/test}" velmora_intro_shots \
    tools/reference/velmora_intro_shots
