#!/bin/sh
# Draws the two authority emblems shipped with the catalogue. They are our own drawings, so the
# catalogue carries no third-party artwork; rerun after changing a colour or a letter.
set -eu
cd "$(dirname "$0")"

bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf

# Local County Health Department: a blue seal with a shield that carries a white cross-bar
# emblem (not the red cross, which is a protected sign) and a droplet.
convert -size 120x118 xc:white \
    -fill '#1f4e8c' -stroke '#16365f' -strokewidth 2 -draw 'circle 60,59 60,3' \
    -fill white -stroke none -draw 'circle 60,59 60,11' \
    -fill '#1f4e8c' -draw 'circle 60,59 60,14' \
    -fill white -draw 'path "M 60,32 L 81,39 L 81,60 Q 81,77 60,86 Q 39,77 39,60 L 39,39 Z"' \
    -fill '#2e8b57' -draw 'rectangle 55,42 65,76' -draw 'rectangle 44,54 76,64' \
    -fill '#1f4e8c' -draw 'path "M 60,47 Q 66,56 66,61 A 6,6 0 0,1 54,61 Q 54,56 60,47 Z"' \
    -fill white -font "$bold" -pointsize 10 -gravity north -annotate +0+17 'LCHD' \
    -fill white -font "$bold" -pointsize 7 -gravity south -annotate +0+18 'HEALTH' \
    -quality 90 -strip logo-county-health.jpg

# Brennick Department of Agriculture: a green seal with a wheat ear over a furrowed field.
convert -size 120x118 xc:white \
    -fill '#2f6b2f' -stroke '#1e471e' -strokewidth 2 -draw 'circle 60,59 60,3' \
    -fill '#f4ecd2' -stroke none -draw 'circle 60,59 60,22' \
    -fill '#8a5a2b' -draw 'path "M 26,72 Q 60,64 94,72 L 88,86 Q 60,80 32,86 Z"' \
    -stroke '#f4ecd2' -strokewidth 1.5 -fill none \
    -draw 'line 42,73 39,83' -draw 'line 60,70 60,82' -draw 'line 78,73 81,83' \
    -stroke '#b8860b' -strokewidth 2.5 -draw 'line 60,70 60,34' \
    -stroke none -fill '#d4a017' \
    -draw 'ellipse 54,40 4,6 0,360' -draw 'ellipse 66,40 4,6 0,360' \
    -draw 'ellipse 54,50 4,6 0,360' -draw 'ellipse 66,50 4,6 0,360' \
    -draw 'ellipse 54,59 4,6 0,360' -draw 'ellipse 66,59 4,6 0,360' \
    -draw 'ellipse 60,32 3.5,5 0,360' \
    -fill '#f4ecd2' -font "$serif" -pointsize 11 -gravity north -annotate +0+6 'BDA' \
    -fill '#d4a017' -draw 'polygon 60,98 62,103 67,103 63,106 65,111 60,108 55,111 57,106 53,103 58,103' \
    -quality 90 -strip logo-brennick-agriculture.jpg
