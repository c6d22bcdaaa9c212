#!/usr/bin/env bash
# Runs the Windows tests N times in a row, both passes each time as scripts/test.sh runs them
# (OCaml 4.13.1 in 32-bit prefixes, then 5.3.0 in 64-bit ones), to find the tests that fail
# only now and then. Builds once first, then runs only ctest. A failed test is never run again
# to pass: every failure of every run counts.
#   bash scripts/soak-test.sh N [--busy] [CTEST ARGS...]
# --busy keeps every core busy beside the runs (one busy loop a core, `nproc`, at the tests'
# own priority), as another program's build would. CTEST ARGS go to each pass (-R PATTERN,
# -E PATTERN...); --repeat is refused, since it would run a failed test again.
# At the end: a table of every test that failed in any run, against which toplevel and in how
# many of the N runs, with the file that keeps its first failure's output (under
# BUILD/windows/soak/). Exits non-zero when any test failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUNE_BUILD:-$root/build}
. "$root/scripts/windows-tests.sh"

usage() {
  sed -n '5,8s/^# \{0,1\}//p' "$0" >&2
  exit 2
}
[ $# -ge 1 ] && [[ "$1" =~ ^[1-9][0-9]*$ ]] || usage
runs=$1
shift
busy=false
extra=()
for argument in "$@"; do
  case "$argument" in
    --busy) busy=true ;;
    --repeat | --repeat=* | --repeat-until-fail)
      echo "soak-test: $argument would run a failed test again; each run counts as it is" >&2
      exit 2
      ;;
    -h | --help) usage ;;
    *) extra+=("$argument") ;;
  esac
done

windows_prerequisites
windows_build

soak=$build/windows/soak/$(date -u +%Y%m%d-%H%M%S)
mkdir -p "$soak/failures"
busy_pids=()
stop_busy() {
  local pid
  for pid in "${busy_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  busy_pids=()
}
trap stop_busy EXIT
if $busy; then
  for _ in $(seq "$(nproc)"); do
    nice -n 0 bash -c 'while :; do :; done' &
    busy_pids+=($!)
  done
  echo "soak: ${#busy_pids[@]} busy loops beside the runs"
fi

echo "soak: $runs runs, $(windows_test_jobs) Windows tests at once on $(nproc) cores; results in $soak"
for ((run = 1; run <= runs; run++)); do
  for version in 4.13.1 5.3.0; do
    started=$(date +%s)
    load=$(cut -d' ' -f1-3 /proc/loadavg)
    status=0
    wine_pass "$version" --output-junit "$soak/run$run-$version.xml" "${extra[@]}" \
      >"$soak/run$run-$version.log" 2>&1 || status=$?
    summary=$(grep -E '^[0-9]+% tests passed' "$soak/run$run-$version.log" || echo "ctest exited $status")
    echo "run $run/$runs, OCaml $version: $summary in $(($(date +%s) - started)) s (load before: $load)"
    [ -s "$soak/run$run-$version.xml" ] || {
      echo "soak: ctest wrote no results for run $run, OCaml $version: see $soak/run$run-$version.log" >&2
      exit 1
    }
  done
done
stop_busy

# One line per test and toplevel that failed in any run; the first failure's output kept.
python3 - "$soak" "$runs" <<'PY'
import glob, os, re, sys
import xml.etree.ElementTree as ET

soak, runs = sys.argv[1], int(sys.argv[2])
failed = {}  # (name, version) -> [count, kind of the first failure, file]
for run in range(1, runs + 1):
    for version in ("4.13.1", "5.3.0"):
        # CTest's log says how each failed (Failed, Timeout, Exception...), its results do not.
        with open(os.path.join(soak, f"run{run}-{version}.log"), errors="replace") as log:
            kinds = dict(re.findall(r"Test +#\d+: (\S+) \.*\*\*\*(\w+)", log.read()))
        for case in ET.parse(os.path.join(soak, f"run{run}-{version}.xml")).iter("testcase"):
            status = case.get("status")
            if status not in ("fail", "failed", "notrun") or case.find("skipped") is not None:
                continue
            name = case.get("name")
            kind = f"{kinds.get(name, status)} after {float(case.get('time') or 0):.0f} s"
            entry = failed.setdefault((name, version), [0, kind, ""])
            entry[0] += 1
            if not entry[2]:
                entry[2] = os.path.join(
                    soak, "failures", re.sub(r"[^A-Za-z0-9._-]", "_", f"{name}-{version}.txt"))
                with open(entry[2], "w") as out:
                    out.write(f"run {run} of {runs}, OCaml {version}: {kind}\n")
                    out.write(case.findtext("system-out") or "")
if not failed:
    print(f"soak: every test passed in all {runs} runs of both passes")
    sys.exit(0)
width = max(len(name) for name, _ in failed)
print(f"{'test':<{width}}  toplevel  failed  first failure")
for (name, version), (count, kind, path) in sorted(failed.items()):
    print(f"{name:<{width}}  {version:<8}  {count}/{runs:<4}  {kind}: {path}")
sys.exit(1)
PY
