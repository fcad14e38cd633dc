#!/usr/bin/env bash
# Button picture sets: each content/buttons/<name>.svg.in drawn once per line of
# <name>.states ("suffix face edge", "-" for the normal picture), with FILL_FACE and
# FILL_EDGE replaced, into assets/buttons/<name><suffix>.png.
set -euo pipefail
root="${KV_ROOT:?}"
mkdir -p "$root/assets/buttons"
for template in "$root"/content/buttons/*.svg.in; do
  name="$(basename "${template%.svg.in}")"
  while read -r suffix face edge; do
    case "$suffix" in ''|'#'*) continue ;; esac
    [ "$suffix" = "-" ] && suffix=""
    sed -e "s/FILL_FACE/$face/" -e "s/FILL_EDGE/$edge/" "$template" |
      rsvg-convert -o "$root/assets/buttons/$name$suffix.png"
  done < "$root/content/buttons/$name.states"
done
