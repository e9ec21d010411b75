#!/usr/bin/env bash
# The harnesses CI runs after the suite (tools/test.sh builds the default and asan trees first):
# the crash test (50 kills and 50 power cuts), the monkey on the sanitizer build (20,000 events with a
# fixed seed and with a random one), the web page in a browser (tools/web_test.sh, on the page built
# first by tools/web.sh --release), and beside those the Debian package check (tools/package_test.sh:
# ZORVANT_PACKAGE_TREE, default build-package/, packaged, and the game built again elsewhere), the play
# command on a clean system (tools/clean_room.sh play), every fuzz target for 60 s of a core and the
# balance report against the build (tools/balance --check).
# The browser's test waits for much of its time (a throttled CPU, an emulated slow link, Lighthouse's
# pauses, timed frame counts): the checks beside it run at the lowest priority (nice 19), on the cores
# it leaves, and go on alone after it; the page's determinism runs, whose cost a frame is compared with
# native, come last, alone. None of them has a deadline in wall time but the fuzzing's
# 20 s an input, so the fuzzing and the balance report start once the page is built (no input waits
# behind the page's compiler). Each step prints the time it took; a step beside others shows its
# lines when it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
step() {
  local name=$1 started=$SECONDS
  shift
  "$@"
  echo "harness step '$name' took $(( SECONDS - started )) s"
}
# Steps run one after another beside the others (at nice 19 when the queue says so); each one's lines
# are shown when it ends, and wait_beside fails when one of them failed.
beside=()
queue_beside() {
  local niceness=$1
  shift
  (
    failed=0
    for entry in "$@"; do
      name=${entry%%:*}
      started=$SECONDS
      log=$(mktemp)
      # (a queue's command is a word list: none of these has a space in an argument)
      # shellcheck disable=SC2086
      nice -n "$niceness" ${entry#*:} >"$log" 2>&1 || { echo "harness step '$name' FAILED"; failed=1; }
      cat "$log"
      rm -f "$log"
      echo "harness step '$name' took $(( SECONDS - started )) s (beside)"
    done
    exit $failed
  ) &
  beside+=($!)
}
wait_beside() {
  local failed=0 pid
  for pid in "${beside[@]}"; do wait "$pid" || failed=1; done
  beside=()
  return $failed
}

status=0
# The packages of the default tree (the web page's step builds in that tree too: never two at once),
# then the checks that fill what the others leave; the one-core steps two at a time.
tree=${ZORVANT_PACKAGE_TREE:-build-package}
queue_beside 0 "crash test:tools/crash_test.sh 100"
step "package build" tools/package.sh "$tree" || status=1
queue_beside 19 "package:tools/package_test.sh --built $tree" "clean room, play:tools/clean_room.sh play"
step "monkey, fixed seed" tools/monkey.sh 20000 20261224 || status=1
step "monkey, random seed" tools/monkey.sh 20000 || status=1
# The web libraries tools/test.sh builds in the background, when it does.
if [ -n "${ZORVANT_WEB_DEPS_STATUS:-}" ]; then
  waited=$SECONDS
  while [ ! -f "$ZORVANT_WEB_DEPS_STATUS" ]; do sleep 1; done
  echo "harness step 'web libraries' waited $(( SECONDS - waited )) s"
  if [ "$(cat "$ZORVANT_WEB_DEPS_STATUS")" != 0 ]; then
    tail -30 build-web/deps.log
    deps_failed=1
  fi
fi
built=0
if [ -z "${deps_failed:-}" ] && step "web release" tools/web.sh --release --no-serve --test-options; then
  built=1
fi
queue_beside 19 "fuzzing:tools/fuzz.sh all 60" "balance report:tools/balance --check --jobs $(nproc)"
if [ "$built" -eq 1 ]; then
  # (the page just built, as it is: the test would otherwise make the release again, twice)
  step "web page" env WEB_TEST_PAGE="$PWD/build-web/dist" WEB_TEST_DETERMINISM=later tools/web_test.sh ||
    status=1
else
  status=1
fi
waited=$SECONDS
wait_beside || status=1
echo "harness step 'the steps beside' went on $(( SECONDS - waited )) s after the web page"
# The page's determinism runs and their cost a frame against native, a benchmark: on quiet cores.
if [ "$built" -eq 1 ]; then
  step "web page, determinism" env WEB_TEST_PAGE="$PWD/build-web/dist" tools/web_test.sh determinism 3 ||
    status=1
fi
exit $status
