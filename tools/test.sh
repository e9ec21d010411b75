#!/usr/bin/env bash
# Builds and runs the whole test suite twice: optimised with gcc (the default tree: gcc's warnings of
# an optimised build; built with the Debian package's flags, tools/package.sh --cmake-flags, so that
# the package check packages this tree instead of building the game once more) and built by clang under Address and UB sanitizers with fuzzing coverage (the
# asan tree: the template game in the table of games, the fuzz targets and the monkey built in it);
# then the harnesses (tools/harnesses.sh). Any compiler warning fails the build.
# The default tree comes first: it generates the assets both trees use, runs the checks that do not
# depend on the compiler (header layering, the generated assets) and runs every test case in a
# process of its own, all built into one program (linking a program per test directory was much of
# its build). The asan tree runs each test program whole (a sanitizer process costs tens of
# milliseconds just to start). Both have line tables only for debug information (-g1).
# The web page's libraries are built in the background from the start, on what the builds leave idle.
# Every step prints the time it took.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
started_all=$SECONDS
tools/install-deps.sh test
echo "step 'install': $(( SECONDS - started_all )) s"

mkdir -p build-web
# (tools/harnesses.sh waits for it before the web page step: its exit status lands in this file)
export ZORVANT_WEB_DEPS_STATUS=$PWD/build-web/deps.status
rm -f "$ZORVANT_WEB_DEPS_STATUS"
(
  started=$SECONDS
  nice -n 10 tools/web.sh --deps-only >build-web/deps.log 2>&1
  status=$?
  echo "step 'web libraries' (in the background): $(( SECONDS - started )) s"
  echo "$status" >"$ZORVANT_WEB_DEPS_STATUS"
) &

for preset in default asan; do
  started=$SECONDS
  flags=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
  # (the asan tree runs its programs whole: one program per directory keeps the tests of a directory
  # from meeting the process-wide state the others leave; it links with lld instead)
  if [ "$preset" = default ]; then
    mapfile -t packaged < <(tools/package.sh --cmake-flags)
    flags+=(-DZORVANT_ONE_TEST_PROGRAM=ON "${packaged[@]}")
  fi
  cmake --preset "$preset" "${flags[@]}"
  cmake --build --preset "$preset" --parallel "$jobs"
  built=$SECONDS
  ctest --preset "$preset" -j"$jobs"
  echo "tree '$preset': build $(( built - started )) s, tests $(( SECONDS - built )) s"
done

# Crash test, monkey, fuzzing, packages and the web page: a separate step (tools/harnesses.sh).
ZORVANT_PACKAGE_TREE=$PWD/build tools/harnesses.sh
wait
echo "tools/test.sh: $(( SECONDS - started_all )) s in all"
