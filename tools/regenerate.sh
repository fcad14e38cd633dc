#!/usr/bin/env bash
# Rebuilds the generated content under assets/ from its sources under content/.
# Builds the content tools first, then runs every step of tools/regenerate.d in order.
# Each step finds the repository in KV_ROOT and the built tools under KV_TOOLS_BIN.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KV_TOOLS_BUILD:-$root/build/tools}"
# The pictures are rendered from SVG with rsvg-convert.
"$root/scripts/install-deps.sh" librsvg2-bin
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_TESTS=OFF -DKV_BUILD_TOOLS=ON > /dev/null
cmake --build "$build" -j"${KV_JOBS:-6}"

export KV_ROOT="$root" KV_TOOLS_BIN="$build/tools"
for step in "$root"/tools/regenerate.d/*.sh; do
  echo "== $(basename "$step")"
  bash "$step"
done
