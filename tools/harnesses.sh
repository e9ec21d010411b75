#!/usr/bin/env bash
# The harnesses CI runs after the suite (tools/test.sh builds the default and asan trees first):
# the crash test (50 kills and 50 power cuts), the monkey on the sanitizer build (20,000 events with a
# fixed seed and with a random one), every fuzz target for 60 s of a core, the Debian package check
# (tools/package_test.sh: the default tree packaged, and the game built again elsewhere), the play
# command on a clean system
# (tools/clean_room.sh play), the web page in a browser (tools/web_test.sh) and the balance report
# against the build (tools/balance --check). Each step prints the time it took. The steps that use one
# core (the crash test, the monkeys, the package check) run two at a time.
set -euo pipefail
cd "$(dirname "$0")/.."
step() {
  local name=$1 started=$SECONDS
  shift
  "$@"
  echo "harness step '$name' took $(( SECONDS - started )) s"
}
# A step run beside the next one; its lines are shown when it ends (wait_beside waits for it).
beside=()
step_beside() {
  local name=$1
  shift
  (
    started=$SECONDS
    log=$(mktemp)
    set +e
    "$@" >"$log" 2>&1
    status=$?
    cat "$log"
    rm -f "$log"
    echo "harness step '$name' took $(( SECONDS - started )) s"
    exit $status
  ) &
  beside+=($!)
}
wait_beside() {
  local failed=0 pid
  for pid in "${beside[@]}"; do wait "$pid" || failed=1; done
  beside=()
  return $failed
}
step_beside "crash test" tools/crash_test.sh 100
step "monkey, fixed seed" tools/monkey.sh 20000 20261224
wait_beside
step_beside "monkey, random seed" tools/monkey.sh 20000
step "package" tools/package_test.sh "${ZORVANT_PACKAGE_TREE:-build-package}"
wait_beside
step "fuzzing" tools/fuzz.sh all 60
step "clean room, play" tools/clean_room.sh play
# The web libraries tools/test.sh builds in the background, when it does.
if [ -n "${ZORVANT_WEB_DEPS_STATUS:-}" ]; then
  waited=$SECONDS
  while [ ! -f "$ZORVANT_WEB_DEPS_STATUS" ]; do sleep 1; done
  echo "harness step 'web libraries' waited $(( SECONDS - waited )) s"
  if [ "$(cat "$ZORVANT_WEB_DEPS_STATUS")" != 0 ]; then
    tail -30 build-web/deps.log
    exit 1
  fi
fi
step "web page" tools/web_test.sh
step "balance report" tools/balance --check
