#!/bin/sh
# Renders the catalogue maintenance screens of the authoring mode to
# docs/screenshots/define-steps.png, load-food-code.png and load-training.png under a virtual X
# server, over a copy of the shipped database.
#     tools/screenshot-maintenance.sh [build folder]   (default build/test)
# Needs xvfb (xvfb-run); installs it with apt-get when missing.
set -eu
. "$(dirname "$0")/screenshots.sh"
velmora_render_shots "${1:-$(cd "$(dirname "$0")/.." && pwd)/build/test}" \
    velmora_maintenance_shots tools/authoring/velmora_maintenance_shots
