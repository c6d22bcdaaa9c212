#!/usr/bin/env bash
# Builds the Windows program and the bench programs, then runs the console bench under Wine
# in a throwaway prefix and prints its figures. Options are handed to the console bench
# (--visible, --flood-only, --insert-only); --visible also to the input bench. With --xvfb the bench runs on a private Xvfb
# display with its windows shown; otherwise it
# runs on $DISPLAY, or Wine's null driver when there is none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUNE_BUILD:-$root/build}
xvfb=0
args=()
for arg in "$@"; do
  if [ "$arg" = --xvfb ]; then xvfb=1; args+=(--visible); else args+=("$arg"); fi
done

bash "$root/scripts/install-deps.sh"
ocaml_dir=$(bash "$root/scripts/build-ocaml-windows.sh" | tail -n 1)
cmake -S "$root" -B "$build/windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
  -DKESTRUNE_OCAML="$ocaml_dir/bin/ocaml.exe" >/dev/null
cmake --build "$build/windows" -j"$(nproc)" --target console_bench phrase_bench input_bench standin

export WINEPREFIX="$build/wine-bench-prefix"
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export KESTRUNE_STANDIN="$build/windows/standin.exe"
export KESTRUNE_OCAML="$ocaml_dir/bin/ocaml.exe"
bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX"
xvfb_pid=
if [ "$xvfb" = 1 ]; then
  . "$root/scripts/xvfb.sh"
  start_xvfb 300 399
fi
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
# A wineserver stays bound to the display its first process saw.
wineserver -k 2>/dev/null || true
wine "$build/windows/console_bench.exe" "${args[@]}"
wine "$build/windows/phrase_bench.exe"
input_args=()
for arg in "${args[@]}"; do [ "$arg" != --visible ] || input_args+=(--visible); done
wine "$build/windows/input_bench.exe" "${input_args[@]}"
