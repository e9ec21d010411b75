#!/usr/bin/env bash
# Builds the game and plays it in a window; extra arguments go to zorvant (see zorvant --help).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset default
cmake --build --preset default --parallel "$(nproc)" --target zorvant
exec build/app/zorvant "$@"
