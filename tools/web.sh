#!/usr/bin/env bash
# Builds the game as a web page and serves it on localhost.
#   tools/web.sh [--no-serve] [--port N] [--deps-only]
# Installs Debian's emscripten (and what the build needs), builds the libraries once from Debian's
# source packages into build-web/deps/prefix (tools/web/deps.sh), builds the `web` preset into
# build-web/ and serves build-web/page/ at the printed address. --no-serve stops after the build,
# --deps-only after the libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
port=8480
deps_only=0
while [ $# -gt 0 ]; do
  case $1 in
    --no-serve) serve=0 ;;
    --deps-only) deps_only=1 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done

packages=(emscripten dpkg-dev cmake ninja-build pkg-config tcl optipng python3 python3-pil python3-numpy
  python3-fonttools lame fonts-wqy-microhei fonts-arphic-gkai00mp fonts-dejavu-core)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  run_as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
  echo "installing: ${missing[*]}"
  run_as_root apt-get update
  run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

export NODE_PATH=/usr/share/nodejs
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
WEB_JOBS=${WEB_JOBS:-$jobs} tools/web/deps.sh build-web/deps
[ "$deps_only" -eq 0 ] || exit 0
cmake --preset web >/dev/null
cmake --build --preset web --parallel "$jobs" --target zorvant_page
echo "web page: build-web/page/"
[ "$serve" -eq 1 ] || exit 0
echo "serving at http://localhost:$port/ (Ctrl-C stops)"
exec /usr/bin/python3 tools/web/serve.py --root build-web/page --port "$port" >/dev/null
