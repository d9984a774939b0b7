#!/usr/bin/env bash
# Draws the handwriting pad's two 183 x 183 background pictures.
# Run by hand after changing the look; the PNGs are kept in the repository.
set -euo pipefail
cd "$(dirname "$0")"
font="${CJK_FONT:-/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc}"

# The dotted four-line guide: horizontal, vertical and both diagonals.
guide=(-fill none -stroke '#c4c4c4' -strokewidth 1
       -draw 'stroke-dasharray 2 3 line 0,91 182,91'
       -draw 'stroke-dasharray 2 3 line 91,0 91,182'
       -draw 'stroke-dasharray 2 3 line 0,0 182,182'
       -draw 'stroke-dasharray 2 3 line 182,0 0,182')

convert -size 183x183 xc:white "${guide[@]}" -strip PNG24:PngImage_BackWriting.png

# Idle: a large very light sample character behind the guide, the prompt across
# the middle.
convert -size 183x183 xc:white \
  -font "$font" -pointsize 150 -fill '#f1f1f1' -stroke none -gravity center \
  -annotate +0+0 '中' \
  -gravity northwest "${guide[@]}" \
  -font "$font" -pointsize 10.5 -fill '#505050' -stroke none -undercolor white -gravity center \
  -annotate +0+0 '请在这里书写汉字,一次限写一个字' \
  -strip PNG24:PngImage_Back.png
