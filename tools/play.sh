#!/usr/bin/env bash
# Builds the game and plays it in a window; extra arguments go to zorvant (see zorvant --help).
# Installs only what building and playing need; a tree made here leaves the tests out until
# tools/test.sh configures it again.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh play
if [ ! -f build/CMakeCache.txt ]; then
  cmake --preset default -DZORVANT_TESTS=OFF -DZORVANT_BENCH=OFF
fi
cmake --build build --parallel "$(nproc)" --target zorvant
exec build/app/zorvant "$@"
