#!/usr/bin/env bash
# Runs every test: the portable core natively (with the sanitizers), a short fuzz run of its
# text rules, then the Windows program and its tests under Wine against the real Windows OCaml
# toplevels: OCaml 4.13.1 (32-bit) in a 32-bit prefix, then OCaml 5.3.0 (64-bit) in a 64-bit
# prefix, where the 32-bit program runs under WoW64.
# Installs and builds whatever is missing first. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUNE_BUILD:-$root/build}
jobs=$(nproc)

bash "$root/scripts/check-layers.sh"

bash "$root/scripts/install-deps.sh"
ocaml_dir=$(bash "$root/scripts/build-ocaml-windows.sh" | tail -n 1)
ocaml5_dir=$(bash "$root/scripts/build-ocaml5-windows.sh" | tail -n 1)

echo "== native core tests"
cmake -S "$root" -B "$build/native" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build/native" -j"$jobs"
(cd "$build/native" && ctest --output-on-failure -j"$jobs")

echo "== fuzzing the core (a few seconds per target)"
bash "$root/scripts/fuzz.sh" "${KESTRUNE_FUZZ_SECONDS:-4}"

echo "== Windows build"
cmake -S "$root" -B "$build/windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DKESTRUNE_OCAML="$ocaml_dir/bin/ocaml.exe" -DKESTRUNE_OCAML_VERSION=4.13.1 >/dev/null
cmake --build "$build/windows" -j"$jobs"

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Window tests run on Xvfb when there is no display.
xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
  . "$root/scripts/xvfb.sh"
  start_xvfb 100 199
fi
idle_pid=
stop_wine() {
  [ -z "$idle_pid" ] || kill "$idle_pid" 2>/dev/null || true
  idle_pid=
  wineserver -k 2>/dev/null || true
}
cleanup() {
  stop_wine
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# One pass of the Windows tests in a fresh prefix of width $1 (win32 or win64) at $2; the
# remaining arguments go to ctest.
wine_pass() {
  export WINEARCH=$1 WINEPREFIX=$2
  shift 2
  bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX" "$WINEARCH"
  # A wineserver stays bound to the first display its processes saw: start from a fresh one.
  wineserver -k 2>/dev/null || true
  wineserver -p
  # Wine's own system processes start with the first Wine program and inherit its output;
  # start them here, away from CTest's pipes, and keep them up with one idle Wine process.
  wine cmd /c exit >/dev/null 2>&1 </dev/null
  wine cmd /c "ping -n 100000 127.0.0.1 >nul" >/dev/null 2>&1 </dev/null &
  idle_pid=$!
  local rc=0
  (cd "$build/windows" && ctest --output-on-failure "$@") || rc=$?
  stop_wine
  return $rc
}

status=0
echo "== Windows tests under Wine, OCaml 4.13.1 (32-bit prefix)"
wine_pass win32 "$build/wine-test-prefix" || status=$?

echo "== Windows tests under Wine, OCaml 5.3.0 (64-bit prefix)"
# All of them again: the stand-in tests take seconds, and they check the program under WoW64.
KESTRUNE_OCAML="$ocaml5_dir/bin/ocaml.exe" KESTRUNE_OCAML_VERSION=5.3.0 \
  wine_pass win64 "$build/wine-test-prefix-win64" || status=$?
exit $status
