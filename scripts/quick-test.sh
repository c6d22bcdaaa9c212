#!/usr/bin/env bash
# The quick loop of a change: builds what the change touched (the native core and the Windows
# build, both already configured by scripts/test.sh), runs the core's unit tests, then the
# Windows tests of one label or name pattern, side by side, against one toplevel.
#   bash scripts/quick-test.sh [-L LABEL | -R PATTERN] [--ocaml 4.13.1|5.3.0] [CTEST ARGS...]
# -L and -R are CTest's (a label: wine, user or 'wine|user'; a pattern of test names such as
# 'Completion|Find'); without either, all the Windows tests. --ocaml picks the toplevel
# (4.13.1 in 32-bit prefixes by default, 5.3.0 in 64-bit ones). Other arguments go to ctest
# (--repeat until-fail:5, -V, ...). Installs nothing: run scripts/test.sh once first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUNE_BUILD:-$root/build}
cache=${KESTRUNE_CACHE:-/var/cache/kestrune}
jobs=$(nproc)
. "$root/scripts/windows-tests.sh"
test_jobs=$(windows_test_jobs)

usage() {
  sed -n '2,10s/^# \{0,1\}//p' "$0" >&2
  exit 2
}
filter=(-L 'wine|user')
version=4.13.1
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    -L | -R)
      [ $# -ge 2 ] || usage
      filter=("$1" "$2")
      shift 2
      ;;
    --ocaml)
      [ $# -ge 2 ] || usage
      version=$2
      shift 2
      ;;
    -h | --help) usage ;;
    *)
      extra+=("$1")
      shift
      ;;
  esac
done

toplevel4=$cache/ocaml-4.13.1-win32
toplevel5=$cache/ocaml-5.3.0-win64
findlib=$cache/opam-switch-4.13.1-findlib
for dir in "$toplevel4" "$toplevel5" "$findlib"; do
  [ -f "$dir/.complete" ] || {
    echo "quick-test: $dir is not built; run bash scripts/test.sh once" >&2
    exit 1
  }
done
for dir in "$build/native" "$build/windows"; do
  [ -f "$dir/CMakeCache.txt" ] || {
    echo "quick-test: $dir is not configured; run bash scripts/test.sh once" >&2
    exit 1
  }
done
case "$version" in
  4.13.1)
    arch=win32
    ocaml=$toplevel4/bin/ocaml.exe
    other=$toplevel5/bin/ocaml.exe other_version=5.3.0
    ;;
  5.3.0)
    arch=win64
    ocaml=$toplevel5/bin/ocaml.exe
    other=$toplevel4/bin/ocaml.exe other_version=4.13.1
    ;;
  *)
    echo "quick-test: --ocaml takes 4.13.1 or 5.3.0, not $version" >&2
    exit 2
    ;;
esac

echo "== native core tests"
cmake --build "$build/native" -j"$jobs"
(cd "$build/native" && ctest -L unit --output-on-failure -j"$jobs")

echo "== Windows build"
cmake --build "$build/windows" -j"$jobs"

echo "== Windows tests under Wine, OCaml $version ($arch prefixes): ${filter[*]}"
unset WINEPREFIX
cd "$build/windows"
KESTRUNE_OCAML=$ocaml KESTRUNE_OCAML_VERSION=$version \
  KESTRUNE_OCAML_OTHER=$other KESTRUNE_OCAML_OTHER_VERSION=$other_version \
  KESTRUNE_FINDLIB_SWITCH=$findlib WINEARCH=$arch \
  ctest "${filter[@]}" --output-on-failure -j"$test_jobs" "${extra[@]}"
