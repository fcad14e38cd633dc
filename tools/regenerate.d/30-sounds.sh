#!/usr/bin/env bash
# Sounds: every recipe content/sounds/<name>.sh (except the shared notes.sh) writes
# assets/sounds/<name>.ogg with sox.
set -euo pipefail
root="${KV_ROOT:?}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$root/assets/sounds"
for recipe in "$root"/content/sounds/*.sh; do
  name="$(basename "${recipe%.sh}")"
  [ "$name" = notes ] && continue
  bash "$recipe" "$root/assets/sounds/$name.ogg" "$work"
done
