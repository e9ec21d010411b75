#!/usr/bin/env bash
# Builds and runs the whole test suite twice: optimised, then under Address and UB sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
tools/install-deps.sh
for preset in default asan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" --parallel "$jobs"
  ctest --preset "$preset" -j"$jobs"
done
# Crash test, monkey and fuzzing: a separate step (tools/harnesses.sh).
tools/harnesses.sh
