#!/usr/bin/env bash
# Binary animation twins: every file listed in content/*/ban_twins.txt (paths under
# assets/) gets its ".ban" form written beside it by ban_writer.
set -euo pipefail
root="${KV_ROOT:?}"
writer="${KV_TOOLS_BIN:?}/ban_writer/ban_writer"

shopt -s nullglob
for list in "$root"/content/*/ban_twins.txt; do
  while read -r file; do
    case "$file" in ''|'#'*) continue ;; esac
    "$writer" "$root/assets/$file" "$root/assets/${file%.xml}.ban"
  done < "$list"
done
