#!/bin/sh
# Renders the three pages of the additional resources screen to docs/screenshots/resources.png,
# resources-glossary.png and resources-all.png under a virtual X server, over a copy of the
# shipped database, with the shipped glossary and help documents.
#     tools/screenshot-resources.sh [build folder]   (default build/test)
# Needs xvfb (xvfb-run); installs it with apt-get when missing.
set -eu
. "$(dirname "$0")/screenshots.sh"
velmora_render_shots "${1:-$(cd "$(dirname "$0")/.." && pwd)/build/test}" velmora_resources_shots \
    tools/reference/velmora_resources_shots
