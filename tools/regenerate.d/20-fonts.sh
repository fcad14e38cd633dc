#!/usr/bin/env bash
# Bitmap fonts: the names the game asks for, rendered from the DejaVu Serif faces.
set -euo pipefail
root="${KV_ROOT:?run through tools/regenerate.sh}"
tool="${KV_TOOLS_BIN:?run through tools/regenerate.sh}/font_gen/font_gen"
faces=/usr/share/fonts/truetype/dejavu
out="$root/assets/fonts"
mkdir -p "$out"
rm -f "$out"/*.bft "$out"/*.png

texts=()
[ -f "$root/assets/strings.xml" ] && texts=(--text "$root/assets/strings.xml")

"$tool" --face "$faces/DejaVuSerif.ttf" --name Cambria --out "$out" "${texts[@]}"
"$tool" --face "$faces/DejaVuSerif-Bold.ttf" --name Cambria_b --out "$out" "${texts[@]}"
# The default text style names this one; text is drawn with the two above, so it stays small.
"$tool" --face "$faces/DejaVuSerif.ttf" --name Calibri --sizes 14,16,20,24,28 --out "$out" "${texts[@]}"
