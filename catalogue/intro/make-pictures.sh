#!/bin/bash
# Draws the title pictures of the two introduction screens. They stand in for screen shots until
# real ones are loaded through the authoring screen; rerun after changing a line of text.
set -eu
cd "$(dirname "$0")"

bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
plain=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

# slide OUTPUT STEP FOOTER TITLE SUBTITLE LINE...: a title band, a subtitle and up to six bullet lines.
slide() {
    local out=$1 step=$2 footer=$3 title=$4 subtitle=$5
    shift 5
    local lines=() y=200
    for line in "$@"; do
        lines+=(-annotate "+70+$y" "•  $line")
        y=$((y + 44))
    done
    convert -size 800x500 gradient:'#fbfaf6-#e6eef7' \
        -fill '#1f4e8c' -draw 'rectangle 0,0 800,110' \
        -fill '#2e8b57' -draw 'rectangle 0,110 800,118' \
        -fill white -font "$bold" -pointsize 40 -annotate +40+70 "$title" \
        -fill '#d8e4f2' -font "$plain" -pointsize 16 -annotate +42+98 "VELMORA  ·  Introduction, screen $step of 2" \
        -fill '#1f4e8c' -font "$bold" -pointsize 22 -annotate +50+160 "$subtitle" \
        -fill '#222222' -font "$plain" -pointsize 21 "${lines[@]}" \
        -fill '#1f4e8c' -draw 'rectangle 0,470 800,500' \
        -fill white -font "$plain" -pointsize 13 \
        -annotate +40+490 "$footer" \
        -quality 88 -strip "$out"
}

slide training-1.jpg 1 'Press Play to hear the narration, Next to go on.' \
    'Active Managerial Control' \
    'Control the five risk factors before they cause illness' \
    'Improper holding temperatures' \
    'Inadequate cooking' \
    'Contaminated equipment' \
    'Food from unsafe sources' \
    'Poor personal hygiene'

slide training-2.jpg 2 'Press Play to hear the narration, Close Form to begin.' \
    'Standard Operating Procedures' \
    'Four steps from a blank page to a printed SOP' \
    'Record your facility information and logo' \
    'Answer the questionnaire: it picks the SOPs you need' \
    'Write each SOP step by step in the SOP Designer' \
    'Print, sign and train your staff; review every year' \
    'Food code, glossary, forms and logs are one click away'
