#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Quick and quiet
# when everything is present already.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qt6-base-dev
  libjsoncpp-dev
  libgtest-dev
  fonts-wqy-microhei
  binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64 g++-mingw-w64-x86-64
  wine64
  iproute2
  clang libclang-rt-14-dev
  xvfb libxcb1-dev libxcb-xtest0-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
