#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the app need; does nothing when all are present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libicu-dev libosmium2-dev libprotozero-dev zlib1g-dev libexpat1-dev libbz2-dev
  libcairo2-dev libpng-dev libpango1.0-dev librsvg2-dev libsdl2-dev
  xvfb libxtst-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-urw-base35 fonts-courier-prime fonts-liberation
  fonts-noto-color-emoji
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
