#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need, when missing.
# Packages named as arguments are installed too (tools/regenerate.sh adds its own).
set -euo pipefail

packages=(
  cmake g++ pkg-config make
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0
  liblua5.1-0-dev libtinyxml-dev libvorbis-dev libpng-dev libjpeg-dev
  libfreetype-dev fonts-dejavu-core sox libsox-fmt-base
  libgtest-dev libbenchmark-dev clang libclang-rt-dev
  "$@"
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
