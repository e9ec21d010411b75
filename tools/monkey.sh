#!/usr/bin/env bash
# The monkey on the sanitizer build: tools/monkey.sh EVENTS [SEED]  (a random seed when none, printed).
# Fails on a crash, a sanitizer report, a hang (no end within the time limit), an "Assert error" line
# or a record that does not verify.
set -euo pipefail
cd "$(dirname "$0")/.."
events=${1:?usage: tools/monkey.sh EVENTS [SEED]}
seed=${2:-$(( (RANDOM << 15 | RANDOM) ))}
binary=${MONKEY_BINARY:-build-asan/harness/zorvant_monkey}
limit=${MONKEY_TIME_LIMIT:-$(( 120 + events / 100 ))}
work=$(mktemp -d /tmp/zorvant-monkey-XXXXXX)
trap 'rm -rf "$work"' EXIT
echo "monkey: seed $seed (replay: tools/monkey.sh $events $seed)"
set +e
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  timeout -s KILL "$limit" "$binary" "$events" "$seed" "$work/save.db" > "$work/out.txt" 2> "$work/err.txt"
status=$?
set -e
cat "$work/out.txt"
problem=""
[ "$status" -eq 137 ] && problem="no end within $limit s (a hang)"
[ -z "$problem" ] && [ "$status" -ne 0 ] && problem="exit status $status"
grep -q -e 'Assert error' "$work/err.txt" && problem="${problem:+$problem; }an \"Assert error\" line"
grep -q -e 'ERROR: AddressSanitizer' -e 'ERROR: LeakSanitizer' -e 'runtime error:' "$work/err.txt" &&
  problem="${problem:+$problem; }a sanitizer report"
grep -q -e 'not usable' "$work/err.txt" && problem="${problem:+$problem; }the game found its own record unusable"
if [ -n "$problem" ]; then
  echo "monkey: FAILED with seed $seed: $problem"
  head -60 "$work/err.txt"
  exit 1
fi
