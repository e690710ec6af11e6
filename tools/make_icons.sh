#!/usr/bin/env bash
# Renders data/quillor.svg into the PNGs the program loads (Qt 6.4 draws SVG
# only with its separate svg plugin, which we do not want to need at run time).
# Needs rsvg-convert (Debian librsvg2-bin); falls back to ImageMagick's convert.
# Run it after changing the SVG and commit the PNGs with it.
set -euo pipefail
data=$(cd "$(dirname "$0")/../data" && pwd)
svg=$data/quillor.svg
for size in 64 256; do
  out=$data/quillor-$size.png
  if command -v rsvg-convert >/dev/null; then
    rsvg-convert --width "$size" --height "$size" --output "$out" "$svg"
  else
    convert -background none -density $((96 * size / 64)) "$svg" -resize "${size}x$size" "$out"
  fi
  echo "$out"
done
