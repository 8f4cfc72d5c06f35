#!/bin/sh
# Speaks the two narration scripts of the introduction and encodes them as the MP3 files the
# introduction screen plays. The MP3s are committed, so building Velmora needs neither tool;
# rerun this after editing track2.txt or track3.txt (Debian packages: espeak-ng, lame).
set -eu
cd "$(dirname "$0")"

for tool in espeak-ng lame; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "make-narration.sh: $tool is missing (apt-get install espeak-ng lame)" >&2
        exit 1
    }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# speak SCRIPT OUTPUT TITLE
speak() {
    # The scripts are written for reading; the synthesizer needs the abbreviations spelt for
    # the ear ("SOP" would come out as a word, "HACCP" as a cough), and a button's caption
    # "Create / Modify SOP" without its slash.
    sed -e 's/\bSOP\b/S.O.P./g' -e 's/\bSOPs\b/S.O.P.s/g' -e 's/\bHACCP\b/hassup/g' \
        -e 's| / |, |g' "$1" > "$work/spoken.txt"
    # A calm pace and short pauses between words suit listeners who are new to the subject.
    espeak-ng -v en-us -s 150 -g 2 -p 45 -f "$work/spoken.txt" -w "$work/speech.wav"
    # espeak writes 22.05 kHz mono. At 64 kbit/s each MP3 frame has room for the Info header
    # that tells a player the narration's length as soon as it loads; the introduction's player
    # needs it to play a narration to its end (at 48 kbit/s lame leaves it out).
    lame --quiet -m m -b 64 --tt "$3" --ta "Velmora" --tl "Velmora Introduction" \
        "$work/speech.wav" "$2"
}

speak track2.txt Track2.MP3 "The Main Window and Active Managerial Control"
speak track3.txt Track3.MP3 "Writing Your SOPs in the SOP Designer"
