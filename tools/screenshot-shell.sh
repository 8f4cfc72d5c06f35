#!/bin/sh
# Renders the shell's windows (main window, facility and contact screens) to
# docs/screenshots/*.png under a virtual X server, over a copy of the shipped database with a
# sample facility.
#     tools/screenshot-shell.sh [build folder]   (default build/test)
# Needs xvfb (xvfb-run); installs it with apt-get when missing.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
if ! command -v xvfb-run >/dev/null 2>&1; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends xvfb xauth
fi
cmake --build "$build" --target velmora_shell_shots velmora -j4
mkdir -p "$root/docs/screenshots"
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/tools/shell/velmora_shell_shots" "$root/docs/screenshots" "$build/app"
