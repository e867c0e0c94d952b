#!/usr/bin/env bash
# Builds the fuzzers and runs each for a fixed time, from its committed seeds
# in fuzz/corpus/, under AddressSanitizer and UndefinedBehaviorSanitizer;
# fails when any of them finds a fault.
#   fuzz/run.sh [-t SECONDS] [NAME...]
# NAME is a fuzzer without the _fuzzer suffix (component_state, host_sequence,
# ...); the default is all of them, for 60 seconds each, as many at once as
# there are cores (or $FERROVANE_FUZZ_JOBS). What a run adds to the corpus stays in
# <build>/corpus/NAME, and a finding in <build>/findings/NAME/, to be run
# again with <build>/fuzz/NAME_fuzzer FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
. fuzz/library_suppressions.sh
. fuzz/fuzzer_options.sh
read_options "$@"
names=("${arguments[@]}")
if [ ${#names[@]} -eq 0 ]; then
  mapfile -t names < <(all_fuzzers)
fi
build=${FERROVANE_FUZZ_BUILD_DIR:-build/fuzz}
fuzz/build.sh

run_one() {
  local name=$1
  local corpus=$build/corpus/$name findings=$build/findings/$name
  mkdir -p "$corpus" "$findings"
  local options=(-max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=3
    -artifact_prefix="$findings/")
  [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
  if "$build/fuzz/${name}_fuzzer" "${options[@]}" "$corpus" "fuzz/corpus/$name" \
    >"$build/$name.log" 2>&1; then
    echo "fuzz: $name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/$name.log" | grep -o '[0-9]*$') runs, no finding"
  else
    echo "fuzz: $name FOUND A FAULT (input in $findings/):" >&2
    tail -n 60 "$build/$name.log" >&2
    return 1
  fi
}

jobs=${FERROVANE_FUZZ_JOBS:-$(nproc)}
failed=0
running=0
for name in "${names[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
