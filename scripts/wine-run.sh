#!/usr/bin/env bash
# Runs a Windows program under Wine. CTest uses it as the emulator for the cross-built test
# programs, which have the paths they need built in (the environment's KESTRUNE_OCAML and
# KESTRUNE_OCAML_VERSION override them).
# Each run has a sandbox of its own (see wine-env.sh): a fresh prefix copied from the
# template of WINEARCH (win32 by default), an Xvfb of its own and so a wineserver of its own,
# all ended when the program has; so CTest can run the tests side by side, listing included.
# A caller that sets WINEPREFIX gets that prefix and its own display instead, as one program
# run by hand would (then the tests must run one at a time).
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
if [ -n "${WINEPREFIX:-}" ]; then
  wine_env "${WINEARCH:-win32}" "$WINEPREFIX"
  exec wine "$@"
fi

state=$(cd "$(dirname "$1")" && pwd)/wine-ctest
name=program
for argument in "$@"; do
  case "$argument" in
    --gtest_filter=*) name=${argument#--gtest_filter=} ;;
    --gtest_list_tests) name=listing ;;
  esac
done
wine_sandbox "$state" "$name"
trap wine_sandbox_end EXIT
wine_env "${WINEARCH:-win32}" "$wine_sandbox_dir/prefix"
bash "$here/wine-prefix.sh" "$WINEPREFIX" "$WINEARCH" >&2 || exit 1
wine_sandbox_display || exit 1
# The sandbox's wineserver stays up, with Wine's own processes (services, the desktop), until
# the sandbox ends, not only a few seconds past the last program. Those start with the first
# program and would hold CTest's pipes open: start them away from those, with a program that
# ends at once.
wineserver -p >/dev/null 2>&1 </dev/null
wine cmd /c exit >/dev/null 2>&1 </dev/null
wine "$@"
