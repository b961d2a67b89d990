#!/usr/bin/env bash
# Installs every Debian package that building, testing and benchmarking need.
# Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libx11-dev libfreetype-dev libtinyxml-dev
  libvorbis-dev libogg-dev libmad0-dev libjpeg-dev libopenmpt-dev
  fonts-liberation xvfb x11-utils xdotool imagemagick python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libmp3lame-dev
  clang libclang-rt-14-dev
  libpixman-1-dev libstb-dev
  python-matplotlib-data mate-backgrounds
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
