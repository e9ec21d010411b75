#!/usr/bin/env bash
# Builds and runs the whole test suite three times: optimised with gcc, under Address and UB
# sanitizers, and optimised with clang. Any compiler warning fails the build.
# The default tree comes first: it generates the assets all three trees use, runs the checks that do
# not depend on the compiler (header layering, the generated assets) and runs every test case in a
# process of its own. The other two run each test program whole (a sanitizer process costs tens of
# milliseconds just to start). Each tree prints the time its build and its tests took.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
tools/install-deps.sh test
for preset in default asan clang; do
  started=$SECONDS
  cmake --preset "$preset" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  cmake --build --preset "$preset" --parallel "$jobs"
  built=$SECONDS
  ctest --preset "$preset" -j"$jobs"
  echo "tree '$preset': build $(( built - started )) s, tests $(( SECONDS - built )) s"
done
# Crash test, monkey and fuzzing: a separate step (tools/harnesses.sh).
tools/harnesses.sh
