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
bash "$root/scripts/check-links.sh"

bash "$root/scripts/install-deps.sh"
ocaml_dir=$(bash "$root/scripts/build-ocaml-windows.sh" | tail -n 1)
ocaml5_dir=$(bash "$root/scripts/build-ocaml5-windows.sh" | tail -n 1)
# An opam switch of the 4.13.1 toplevel with findlib, for the tests of topfind.
export KESTRUNE_FINDLIB_SWITCH
KESTRUNE_FINDLIB_SWITCH=$(bash "$root/scripts/build-findlib-windows.sh" | tail -n 1)

echo "== native core tests"
(cd "$root" && cmake --preset native -B "$build/native" >/dev/null)
cmake --build "$build/native" -j"$jobs"
(cd "$build/native" && ctest -L unit --output-on-failure -j"$jobs")

echo "== fuzzing the core (a few seconds per target)"
bash "$root/scripts/fuzz.sh" "${KESTRUNE_FUZZ_SECONDS:-4}"

echo "== Windows build"
scintilla_dir=$(bash "$root/scripts/build-scintilla-windows.sh" | tail -n 1)
(cd "$root" && cmake --preset windows -B "$build/windows" -DKESTRUNE_SCINTILLA="$scintilla_dir" \
  -DKESTRUNE_OCAML="$ocaml_dir/bin/ocaml.exe" -DKESTRUNE_OCAML_VERSION=4.13.1 >/dev/null)
cmake --build "$build/windows" -j"$jobs"

# Each Windows test runs in a sandbox of its own (its own prefix copied from a template, Xvfb
# and wineserver; scripts/wine-run.sh), so CTest runs them side by side. Most of a test's time
# is spent waiting for Wine and the toplevel, not computing: twice as many at once as there
# are cores keeps the cores busy.
test_jobs=${KESTRUNE_TEST_JOBS:-$((2 * jobs))}
unset WINEPREFIX

# One pass of the Windows tests (labels wine and user) with prefixes of width $1 (win32 or
# win64); the remaining arguments go to ctest.
wine_pass() {
  local arch=$1
  shift
  (cd "$build/windows" &&
    WINEARCH=$arch ctest -L 'wine|user' --output-on-failure -j"$test_jobs" "$@")
}

# The tests' list is read from the test program once it is built (CTest runs it at its start):
# once here, before the passes.
(cd "$build/windows" && ctest -N -L 'wine|user' >/dev/null)

status=0
echo "== Windows tests under Wine, OCaml 4.13.1 (32-bit prefixes)"
# Each pass also has the other toplevel, for the tests that need two (opam switches).
KESTRUNE_OCAML_OTHER="$ocaml5_dir/bin/ocaml.exe" KESTRUNE_OCAML_OTHER_VERSION=5.3.0 \
  wine_pass win32 || status=$?

echo "== Windows tests under Wine, OCaml 5.3.0 (64-bit prefixes)"
# All of them again: the stand-in tests take seconds, and they check the program under WoW64.
KESTRUNE_OCAML="$ocaml5_dir/bin/ocaml.exe" KESTRUNE_OCAML_VERSION=5.3.0 \
  KESTRUNE_OCAML_OTHER="$ocaml_dir/bin/ocaml.exe" KESTRUNE_OCAML_OTHER_VERSION=4.13.1 \
  wine_pass win64 || status=$?
exit $status
