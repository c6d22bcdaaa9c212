#!/usr/bin/env bash
# Builds the libFuzzer programs of the portable core (clang, ASan, UBSan) and runs each for
# SECONDS (default 60), all at once, one core each. Every run starts from the seeds in
# tests/fuzz/corpus/<target>/ and grows its own corpus in the build folder; a crash, a leak or
# a broken property leaves its input in build/fuzz/findings/<target>/ and makes this fail.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUNE_BUILD:-$root/build}/fuzz
seconds=${1:-60}

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DKESTRUNE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" -j"$(nproc)"

mapfile -t targets <"$build/fuzz-targets.txt"
pids=()
for t in "${targets[@]}"; do
  [ -n "$t" ] || continue
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  seeds=()
  [ -d "$root/tests/fuzz/corpus/$t" ] && seeds=("$root/tests/fuzz/corpus/$t")
  "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$t/" \
    "$build/corpus/$t" "${seeds[@]}" >"$build/$t.log" 2>&1 &
  pids+=("$!:$t")
done
status=0
for entry in "${pids[@]}"; do
  pid=${entry%%:*} t=${entry#*:}
  if wait "$pid"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$t.log" | tail -n 1)
    echo "fuzz $t: ${runs:-?} runs, no finding"
  else
    status=1
    echo "fuzz $t: FINDING (log $build/$t.log, input in $build/findings/$t/)"
    grep -E 'ERROR|property broken|runtime error' "$build/$t.log" | head -n 5 || true
  fi
done
exit $status
