#!/usr/bin/env bash
# Runs a Windows program under Wine. CTest uses it as the emulator for the cross-built test
# programs, which have the paths they need built in (the environment's KESTRUNE_OCAML and
# KESTRUNE_OCAML_VERSION override them). The prefix is the caller's WINEPREFIX; without one,
# the build folder's own (made from the template at first use, so that listing the tests needs
# nothing prepared), and the display the ctest fixture started there (scripts/ctest-wine.sh)
# when the caller has none.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
if [ -z "${WINEPREFIX:-}" ]; then
  state=$(cd "$(dirname "$1")" && pwd)/wine-ctest
  arch=${WINEARCH:-win32}
  prefix=$state/prefix-$arch
  if [ ! -f "$prefix/.kestrune-ready" ]; then
    mkdir -p "$state"
    # One maker: tests listed or run at once wait for it.
    exec 9>"$state/prefix.lock"
    flock 9
    [ -f "$prefix/.kestrune-ready" ] || bash "$here/wine-prefix.sh" "$prefix" "$arch" >&2
    exec 9>&-
  fi
  export WINEARCH=$arch WINEPREFIX=$prefix
  if ! have_display && [ -f "$state/display" ]; then
    export DISPLAY=$(cat "$state/display")
  fi
fi
wine_env "${WINEARCH:-win32}" "$WINEPREFIX"
exec wine "$@"
