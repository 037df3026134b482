#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang lld ccache
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libclang-rt-14-dev libfuzzer-14-dev
  libcurl4-openssl-dev nlohmann-json3-dev libssl-dev
  libboost-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libpng-dev libjpeg-dev
  fonts-dejavu-core fonts-wqy-microhei
  libzip-dev
  libsqlite3-dev libargon2-dev libicu-dev curl
  libbox2d-dev
  libopus-dev libvpx-dev
  xvfb xauth
  librsvg2-dev
  python3
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "deps: all packages present"
fi
