#!/usr/bin/env bash
# One fuzz run, the command of a `fuzz` CTest test: fuzz-run.sh NAME PROGRAM BUILD SEEDS runs
# PROGRAM for KESTRUNE_FUZZ_SECONDS (default 60) from the seeds in SEEDS (when it exists),
# growing BUILD/corpus/NAME. A crash, a leak or a broken property leaves its input in
# BUILD/findings/NAME/ and fails the test; the log is BUILD/NAME.log.
set -euo pipefail
name=${1:?usage: fuzz-run.sh NAME PROGRAM BUILD SEEDS} program=$2 build=$3 seeds=$4
seconds=${KESTRUNE_FUZZ_SECONDS:-60}
log=$build/$name.log
mkdir -p "$build/corpus/$name" "$build/findings/$name"
dirs=("$build/corpus/$name")
[ -d "$seeds" ] && dirs+=("$seeds")
if "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
  -print_final_stats=1 -artifact_prefix="$build/findings/$name/" "${dirs[@]}" >"$log" 2>&1; then
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "fuzz $name: ${runs:-?} runs, no finding"
else
  echo "fuzz $name: FINDING (log $log, input in $build/findings/$name/)"
  grep -E 'ERROR|property broken|runtime error' "$log" | head -n 5 || true
  exit 1
fi
