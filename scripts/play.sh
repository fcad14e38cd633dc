#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it on the demo content.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release \
  -DKV_BUILD_TESTS=OFF -DKV_BUILD_BENCH=OFF -DKV_BUILD_TOOLS=OFF > /dev/null
cmake --build "$root/build/release" --target kestrivon2 -j"$(nproc)"
cd "$root"
exec "$root/build/release/kestrivon2"
