#!/usr/bin/env bash
# Runs one libFuzzer target (or all) for a number of seconds under Address and UB sanitizers:
#   tools/fuzz.sh TARGET SECONDS     TARGET: record_raw record_json base64 sheet script, or all
# Each target gets SECONDS of a core, counted in the CPU time it has used: all run at once, and the
# budget means the same whether they have the cores to themselves or share them with other steps.
# The corpus grows in build-asan/corpus/TARGET (seeded from fuzz/corpus/TARGET); findings land in
# build-asan/findings/. Prints executions and coverage; exits 1 when a target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(record_raw record_json base64 sheet script)
if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: tools/fuzz.sh TARGET SECONDS (TARGET: ${targets[*]} all)" >&2
  exit 2
fi
if [ "$1" = all ]; then
  chosen=("${targets[@]}")
elif [[ " ${targets[*]} " == *" $1 "* ]]; then
  chosen=("$1")
else
  echo "fuzz.sh: unknown target '$1' (known: ${targets[*]} all)" >&2
  exit 2
fi
seconds=$2
echo "fuzz: ${#chosen[@]} targets at once, $seconds s of a core each"

cmake --preset asan > /dev/null
cmake --build --preset asan --parallel "$(nproc)" --target "${chosen[@]/#/fuzz_}" > build-asan/build.log 2>&1 ||
  { tail -40 build-asan/build.log; exit 1; }
mkdir -p build-asan/findings build-asan/logs

run_one() {
  local target=$1 corpus=build-asan/corpus/$1 log=build-asan/logs/$1.log
  mkdir -p "$corpus"
  cp -n fuzz/corpus/"$target"/* "$corpus"/ 2> /dev/null || true
  local dict=()
  [ -f fuzz/"$target".dict ] && dict=(-dict=fuzz/"$target".dict)
  # Messages the game prints for each unusable record would drown the log; only libFuzzer's lines
  # and sanitizer reports are kept.
  local pipe filter fuzzer used=0 ticks
  pipe=$(mktemp -u) && mkfifo "$pipe"
  grep -v -e 'the saved progress is not usable' -e '^missing asset: ' <"$pipe" >"$log" &
  filter=$!
  # (the wall-clock limit only ends a run that gets no core at all for long)
  ZORVANT_FUZZ_SIGNED_SEEDS="$corpus" build-asan/fuzz/fuzz_"$target" "${dict[@]}" \
    -max_total_time=$(( seconds * 30 + 600 )) -timeout=20 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix=build-asan/findings/"$target"- "$corpus" >"$pipe" 2>&1 &
  fuzzer=$!
  # its CPU time (user and system, in clock ticks) until it has had its seconds: then libFuzzer is
  # asked to stop (SIGUSR1: it ends as at its time limit, with its final figures)
  ticks=$(( seconds * $(getconf CLK_TCK) ))
  while kill -0 "$fuzzer" 2>/dev/null; do
    used=$(awk '{ print $14 + $15 }' "/proc/$fuzzer/stat" 2>/dev/null || echo 0)
    if [ "$used" -ge "$ticks" ]; then
      kill -USR1 "$fuzzer" 2>/dev/null || true
      break
    fi
    sleep 0.5
  done
  set +e
  wait "$fuzzer"
  local status=$?
  wait "$filter"
  set -e
  rm -f "$pipe"
  local runs cov
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || echo 'cov: ?')
  if [ "$status" -eq 0 ]; then
    echo "fuzz $target: ${seconds} s of a core, $runs executions, $cov, corpus $(ls "$corpus" | wc -l) inputs: nothing found"
  else
    echo "fuzz $target: FOUND something (status $status); see $log and build-asan/findings/"
    grep -A30 -m1 -e 'ERROR: ' -e 'runtime error' -e 'deadly signal' "$log" || tail -30 "$log"
  fi
  return "$status"
}

failed=0
pids=()
for target in "${chosen[@]}"; do
  run_one "$target" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
