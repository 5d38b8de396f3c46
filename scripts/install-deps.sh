#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need. Safe to run again.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6charts6 libqt6opengl6-dev libqt6printsupport6 libqt6svg6
  libgl-dev libxkbcommon-dev libfontconfig1 fonts-dejavu-core fonts-liberation
  libxlsxwriter-dev libsodium-dev zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  unzip poppler-utils
  xvfb openbox xdotool x11-apps
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
