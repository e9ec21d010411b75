#!/usr/bin/env bash
# The harnesses CI runs after the suite (tools/test.sh builds the default and asan trees first):
# the crash test (50 kills and 50 power cuts), the monkey on the sanitizer build (20,000 events with a
# fixed seed and with a random one), every fuzz target for 60 s of a core, the Debian package check
# (tools/package_test.sh, its own tree built twice), the play command on a clean system
# (tools/clean_room.sh play) and the web page in a browser (tools/web_test.sh). Each step prints the
# time it took.
set -euo pipefail
cd "$(dirname "$0")/.."
step() {
  local name=$1 started=$SECONDS
  shift
  "$@"
  echo "harness step '$name' took $(( SECONDS - started )) s"
}
step "crash test" tools/crash_test.sh 100
step "monkey, fixed seed" tools/monkey.sh 20000 20261224
step "monkey, random seed" tools/monkey.sh 20000
step "fuzzing" env FUZZ_PARALLEL=2 tools/fuzz.sh all 60
step "package" tools/package_test.sh
step "clean room, play" tools/clean_room.sh play
step "web page" tools/web_test.sh
step "balance report" tools/balance --check
