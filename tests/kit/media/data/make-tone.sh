#!/bin/sh
# Makes tone.mp3, the short file the audio player tests play: 0.6 seconds of a 440 Hz tone,
# mono, 22.05 kHz, 56 kbit/s. It is committed; rerun only to change it (Debian packages: sox,
# lame).
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox -n -r 22050 -c 1 "$work/tone.wav" synth 0.6 sine 440 vol 0.3
lame --quiet -m m -b 56 "$work/tone.wav" tone.mp3
