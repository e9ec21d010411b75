#!/usr/bin/env bash
# Builds the game as a web page and serves it on localhost.
#   tools/web.sh [--no-serve] [--port N] [--host ADDR] [--release] [--store URL] [--test-options] [--deps-only]
# Installs Debian's emscripten (and what the build needs), builds the libraries once from Debian's
# source packages into build-web/deps/prefix (tools/web/deps.sh), builds the `web` preset into
# build-web/ and serves build-web/page/ at the printed address. --no-serve stops after the build;
# --host ADDR listens there (0.0.0.0: a phone on the network plays too); --release also makes the
# release, build-web/dist/ and build-web/zorvant-web-VERSION.zip, and serves that (--store URL: the
# page the game's store button opens; none, the button does nothing). --test-options builds a page
# that also takes the headless test options from its link (tools/web_test.sh's; never a player's).
# --deps-only stops after the libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
port=8480
host=127.0.0.1
release=0
store=
test_options=OFF
deps_only=0
while [ $# -gt 0 ]; do
  case $1 in
    --no-serve) serve=0 ;;
    --deps-only) deps_only=1 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    --host) host=${2:?--host needs an address}; shift ;;
    --release) release=1 ;;
    --store) store=${2:?--store needs a URL}; shift ;;
    --test-options) test_options=ON ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done

packages=(emscripten dpkg-dev cmake ninja-build pkg-config tcl optipng python3 python3-pil python3-numpy
  python3-fonttools lame fonts-wqy-microhei fonts-arphic-gkai00mp fonts-dejavu-extra brotli)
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
cmake --preset web -DZORVANT_WEB_TEST_OPTIONS=$test_options >/dev/null
cmake --build --preset web --parallel "$jobs" --target zorvant_page
echo "web page: build-web/page/"
root=build-web/page
if [ "$release" -eq 1 ]; then
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-web/CMakeCache.txt)
  /usr/bin/python3 -B tools/web/release.py --page build-web/page --dist build-web/dist \
    --zip "build-web/zorvant-web-$version.zip" --worker app/web/sw.js ${store:+--store "$store"}
  root=build-web/dist
fi
[ "$serve" -eq 1 ] || exit 0
shown=$host
[ "$host" = 0.0.0.0 ] && shown=$(hostname -I 2>/dev/null | cut -d' ' -f1)
echo "serving $root at http://${shown:-localhost}:$port/ (Ctrl-C stops)"
exec /usr/bin/python3 tools/web/serve.py --root "$root" --host "$host" --port "$port" >/dev/null
