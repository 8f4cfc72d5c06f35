#!/bin/sh
# Renders the shell's windows (main window, facility and contact screens) to
# docs/screenshots/*.png under a virtual X server, over a copy of the shipped database with a
# sample facility.
#     tools/screenshot-shell.sh [build folder]   (default build/test)
# Needs xvfb (xvfb-run); installs it with apt-get when missing.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
. "$root/tools/shots/screenshots.sh"
cmake --build "$build" --target velmora_shell_shots velmora -j4
mkdir -p "$root/docs/screenshots"
velmora_run_shots "$build/tools/shell/velmora_shell_shots" "$root/docs/screenshots" "$build/app"
