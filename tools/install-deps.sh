#!/usr/bin/env bash
# Installs the Debian packages of a list: tools/install-deps.sh play|test. "play" is what building and
# playing the game need; "test" adds the compilers, libraries and tools of the tests, benchmarks,
# harnesses and package checks. Does nothing when they are all present; otherwise runs apt-get
# (through sudo when not root). Before a change to either list, run tools/clean_room.sh test: only a
# system that has nothing else shows what a list lacks.
set -euo pipefail

# One package a line, so that additions merge cleanly.
play=(
  build-essential
  cmake
  pkg-config
  libsdl2-dev
  libsdl2-image-dev
  libsdl2-ttf-dev
  libsdl2-mixer-dev
  libjsoncpp-dev
  libsqlite3-dev
  libexpat1-dev
  libpng-dev
  libdeflate-dev
  python3
  python3-pil
  python3-numpy
  python3-fonttools
  lame
  fonts-wqy-microhei
  fonts-arphic-gkai00mp
  fonts-dejavu-extra
)
test=(
  "${play[@]}"
  clang
  libclang-rt-14-dev
  lld
  ninja-build
  git
  libssl-dev
  libx11-dev
  xvfb
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  default-jdk-headless
  python3-matplotlib
  lintian
  devscripts
  desktop-file-utils
  appstream
  debootstrap
)

case "${1:-}" in
  play) packages=("${play[@]}") ;;
  test) packages=("${test[@]}") ;;
  *)
    echo "usage: tools/install-deps.sh play|test" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

run_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
echo "installing: ${missing[*]}"
run_as_root apt-get update
run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
