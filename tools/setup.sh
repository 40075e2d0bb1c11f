#!/usr/bin/env bash
# Installs the Debian packages that the player, its tests, fuzzers and benchmarks need.
# Packages already present are skipped; run as root or with sudo available.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl1.2-dev libgl-dev libglu1-mesa-dev libjpeg62-turbo-dev
  libmpg123-dev libvorbis-dev libopenmpt-dev
  xvfb xauth xdotool x11-apps
  libgtest-dev libgmock-dev
  clang libclang-rt-14-dev
  lib3ds-dev libmp3lame-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
