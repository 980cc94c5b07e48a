#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
# With "fuzz", also clang and its sanitizer and libFuzzer runtimes (the default version of the
# release), for scripts/fuzz.sh.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libenet-dev libfreetype-dev fonts-dejavu-core libpng-dev
  xvfb xauth xdotool x11-apps imagemagick valgrind
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

cmd="apt-get update && apt-get install -y ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo sh -c "$cmd"
    exit 0
  fi
  echo "Missing packages. As root, run:" >&2
  echo "  $cmd" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y "${missing[@]}"
