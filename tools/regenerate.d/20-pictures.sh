#!/usr/bin/env bash
# Pictures: every SVG under content/ (folders nested at any depth, such as
# content/quests/quest_uncle/room/) rendered at its own size with rsvg-convert, then
# either copied as a single file or packed into its folder's atlas under the same path
# in assets/.
#   content/<folder>/files.txt    names of pictures kept as separate files (content/files.txt
#                                 for those of the root, such as the particle pictures)
#   content/<folder>/atlas.txt    the atlas manifest (see tools/atlas_packer/main.cpp)
#   content/ui/button_states.txt  fills of the button's four states
set -euo pipefail
root="${KV_ROOT:?}"
packer="${KV_TOOLS_BIN:?}/atlas_packer/atlas_packer"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# content/ itself (".") and every folder below it, as a path relative to it.
mapfile -t folders < <(cd "$root/content" && find . -type d | sed 's|^\./||' | sort)

for name in "${folders[@]}"; do
  folder="$root/content/$name/"
  shopt -s nullglob
  svgs=("$folder"*.svg)
  shopt -u nullglob
  [ ${#svgs[@]} -eq 0 ] && continue
  mkdir -p "$work/$name" "$root/assets/$name"
  for svg in "${svgs[@]}"; do
    rsvg-convert "$svg" -o "$work/$name/$(basename "${svg%.svg}").png"
  done
done

# The button in its four states, from one drawing.
while read -r state face edge; do
  case "$state" in ''|'#'*) continue ;; esac
  sed -e "s/FILL_FACE/$face/" -e "s/FILL_EDGE/$edge/" "$root/content/ui/button.svg" |
    rsvg-convert -o "$work/ui/button_$state.png"
done < "$root/content/ui/button_states.txt"

for name in "${folders[@]}"; do
  folder="$root/content/$name/"
  if [ -f "$folder/files.txt" ]; then
    while read -r file; do
      case "$file" in ''|'#'*) continue ;; esac
      cp "$work/$name/$file" "$root/assets/$name/$file"
    done < "$folder/files.txt"
  fi
  if [ -f "$folder/atlas.txt" ]; then
    rm -f "$root/assets/$name"/page*.png "$root/assets/$name/layers.xml"
    "$packer" "$folder/atlas.txt" "$work/$name" "$root/assets/$name"
  fi
done
