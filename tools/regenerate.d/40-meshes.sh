#!/usr/bin/env bash
# Meshes: every DYNAMIC XML file under content/meshes goes to assets/meshes together
# with its binary ".dyn" twin, written by dyn_writer.
set -euo pipefail
root="${KV_ROOT:?}"
writer="${KV_TOOLS_BIN:?}/dyn_writer/dyn_writer"
mkdir -p "$root/assets/meshes"
for xml in "$root"/content/meshes/*.xml; do
  name="$(basename "${xml%.xml}")"
  cp "$xml" "$root/assets/meshes/$name.xml"
  "$writer" "$xml" "$root/assets/meshes/$name.dyn"
done
