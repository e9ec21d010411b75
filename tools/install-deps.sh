#!/usr/bin/env bash
# Installs the Debian packages the build, the asset generator, the tests and the game need.
# Does nothing when they are all present; otherwise runs apt-get (through sudo when not root).
set -euo pipefail

packages=(
  build-essential clang cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libjsoncpp-dev libsqlite3-dev libexpat1-dev libssl-dev libpng-dev libdeflate-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  default-jdk-headless
  python3 python3-pil python3-numpy python3-fonttools python3-matplotlib lame
  fonts-wqy-microhei fonts-arphic-gkai00mp fonts-dejavu-core
)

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
