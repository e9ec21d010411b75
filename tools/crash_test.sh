#!/usr/bin/env bash
# The crash test: tools/crash_test.sh ENDS [SEED]  (a random seed when none, printed). The saving run
# is ended ENDS times at random moments, by turns with SIGKILL and with a modelled power cut.
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:?usage: tools/crash_test.sh KILLS [SEED]}
seed=${2:-$(( (RANDOM << 15 | RANDOM) ))}
binary=${CRASH_BINARY:-build/harness/zorvant_crash}
work=$(mktemp -d /tmp/zorvant-crash-XXXXXX)
trap 'rm -rf "$work"' EXIT
timeout -s KILL $(( 300 + kills * 5 )) "$binary" "$kills" "$seed" "$work"
