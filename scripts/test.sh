#!/usr/bin/env bash
# Runs every test: the portable core natively (with the sanitizers), a short fuzz run of its
# text rules, then the Windows program and its tests under Wine against the real Windows OCaml
# toplevel. Installs and builds whatever is missing first. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUNE_BUILD:-$root/build}
jobs=$(nproc)

bash "$root/scripts/install-deps.sh"
ocaml_dir=$(bash "$root/scripts/build-ocaml-windows.sh" | tail -n 1)

echo "== native core tests"
cmake -S "$root" -B "$build/native" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build/native" -j"$jobs"
(cd "$build/native" && ctest --output-on-failure -j"$jobs")

echo "== fuzzing the core (a few seconds per target)"
bash "$root/scripts/fuzz.sh" "${KESTRUNE_FUZZ_SECONDS:-4}"

echo "== Windows build"
cmake -S "$root" -B "$build/windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DKESTRUNE_OCAML="$ocaml_dir/bin/ocaml.exe" >/dev/null
cmake --build "$build/windows" -j"$jobs"

echo "== Windows tests under Wine"
export WINEPREFIX="$build/wine-test-prefix"
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX"
# Window tests run on Xvfb when there is no display; a wineserver stays bound to the first
# display its processes saw, so start from a fresh one.
xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
  . "$root/scripts/xvfb.sh"
  start_xvfb 100 199
fi
wineserver -k 2>/dev/null || true
wineserver -p
# Wine's own system processes start with the first Wine program and inherit its output;
# start them here, away from CTest's pipes, and keep them up with one idle Wine process.
wine cmd /c exit >/dev/null 2>&1 </dev/null
wine cmd /c "ping -n 100000 127.0.0.1 >nul" >/dev/null 2>&1 </dev/null &
idle_pid=$!
cleanup() {
  kill "$idle_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
status=0
(cd "$build/windows" && ctest --output-on-failure) || status=$?
exit $status
