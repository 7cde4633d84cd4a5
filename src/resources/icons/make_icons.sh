#!/bin/sh
# Regenerates the four program icons (32x32 and 16x16, 16 colours) with ImageMagick.
set -e
cd "$(dirname "$0")"
for icon in "setup:#ffcc00:#000000" "group:#3060c0:#ffffff" "directory:#e0b040:#603000" \
            "welcome:#c00000:#ffffff"; do
    name=${icon%%:*}; rest=${icon#*:}; background=${rest%%:*}; mark=${rest#*:}
    convert -size 32x32 xc:none -fill "$background" -draw "roundrectangle 1,1 30,30 6,6" \
        -fill "$mark" -draw "rectangle 13,6 18,20" -draw "rectangle 13,23 18,27" \
        \( +clone -resize 16x16 \) -colors 16 "$name.ico"
done
