#!/bin/sh
# Takes the introduction's own pictures, screen shots of Velmora over a copy of the shipped
# catalogue, into catalogue/intro/training-1.png (the main window) and training-2.png (the SOP
# Designer on "Washing Hands"), under a virtual X server. The catalogue build stores them as
# JPEG in the Training rows; rerun after a change of those windows, then rebuild.
#     tools/intro-pictures.sh [build folder]   (default build/test)
# Needs xvfb (xvfb-run); installs it with apt-get when missing.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$(dirname "$0")/screenshots.sh"
velmora_render_shots "${1:-$root/build/test}" velmora_intro_pictures \
    tools/reference/velmora_intro_pictures "$root/catalogue/intro"
