#!/bin/sh
# Renders the shell's windows (main window, facility and contact screens) to
# docs/screenshots/*.png under a virtual X server, over a copy of the shipped database with a
# sample facility.
#     tools/screenshot-shell.sh [build folder]   (default build/test)
# Needs xvfb (xvfb-run); installs it with apt-get when missing.
set -eu
. "$(dirname "$0")/screenshots.sh"
velmora_render_shots "${1:-$(cd "$(dirname "$0")/.." && pwd)/build/test}" velmora_shell_shots \
    tools/shell/velmora_shell_shots
