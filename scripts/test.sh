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
. "$root/scripts/windows-tests.sh"

bash "$root/scripts/check-layers.sh"
bash "$root/scripts/check-links.sh"
windows_prerequisites

echo "== native core tests"
(cd "$root" && cmake --preset native -B "$build/native" >/dev/null)
cmake --build "$build/native" -j"$jobs"
(cd "$build/native" && ctest -L unit --output-on-failure -j"$jobs")

echo "== fuzzing the core (a few seconds per target)"
bash "$root/scripts/fuzz.sh" "${KESTRUNE_FUZZ_SECONDS:-4}"

windows_build

# Each Windows test runs in a sandbox of its own (its own prefix copied from a template, Xvfb
# and wineserver; scripts/wine-run.sh), so CTest runs them side by side, as many at once as
# the cores and the memory allow (windows_test_jobs); the two passes run one after the other.
echo "running $(windows_test_jobs) Windows tests at once ($(nproc) cores)"
status=0
echo "== Windows tests under Wine, OCaml 4.13.1 (32-bit prefixes)"
wine_pass 4.13.1 || status=$?
echo "== Windows tests under Wine, OCaml 5.3.0 (64-bit prefixes)"
# All of them again: the stand-in tests take seconds, and they check the program under WoW64.
wine_pass 5.3.0 || status=$?
exit $status
