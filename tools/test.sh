#!/usr/bin/env bash
# Builds and runs the whole test suite three times: optimised with gcc, under Address and UB
# sanitizers, and optimised with clang. Any compiler warning fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
tools/install-deps.sh test
for preset in default asan clang; do
  cmake --preset "$preset" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  cmake --build --preset "$preset" --parallel "$jobs"
  ctest --preset "$preset" -j"$jobs"
done
# Crash test, monkey and fuzzing: a separate step (tools/harnesses.sh).
tools/harnesses.sh
