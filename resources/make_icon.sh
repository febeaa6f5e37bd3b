#!/usr/bin/env bash
# Draws the program's icon MAINICON.png (32 x 32): an orange tile with a white
# "V" over three list lines. Drawn at 128 pixels and scaled down for smooth edges.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 128x128 xc:none \
  \( -size 128x128 gradient:'#ff9a4d'-'#d9480f' \) \
  \( -size 128x128 xc:none -fill white -draw 'roundrectangle 4,4 123,123 26,26' \) \
  -delete 0 -compose DstIn -composite \
  -fill none -stroke white -strokewidth 15 -draw 'stroke-linecap round stroke-linejoin round polyline 30,24 64,80 98,24' \
  -stroke '#fff3e6' -strokewidth 7 -draw 'stroke-linecap round line 30,100 98,100' \
  -resize 32x32 -strip PNG32:MAINICON.png
