#!/usr/bin/env bash
# The ctest fixture of the Windows tests: `setup BUILD` starts an Xvfb for them when there is
# no display (on the first free one of KESTRUNE_XVFB_FIRST..KESTRUNE_XVFB_LAST, 100..149 by
# default) and notes it in BUILD/wine-ctest/display for scripts/wine-run.sh; `cleanup BUILD`
# ends the build prefix's wineserver and that Xvfb. A caller with its own WINEPREFIX and
# display (scripts/test.sh) needs neither: both then do nothing.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
verb=${1:?usage: ctest-wine.sh setup|cleanup BUILD}
state=$(cd "${2:?usage: ctest-wine.sh setup|cleanup BUILD}" && pwd)/wine-ctest
mkdir -p "$state"
case "$verb" in
  setup)
    rm -f "$state/display" "$state/xvfb.pid"
    if have_display; then
      echo "tests run on $DISPLAY"
      exit 0
    fi
    # Its own session: the Xvfb outlives this script, until the cleanup.
    start_xvfb "${KESTRUNE_XVFB_FIRST:-100}" "${KESTRUNE_XVFB_LAST:-149}" || exit 1
    echo "$DISPLAY" >"$state/display"
    echo "$xvfb_pid" >"$state/xvfb.pid"
    echo "tests run on Xvfb $DISPLAY"
    ;;
  cleanup)
    if [ -z "${WINEPREFIX:-}" ]; then
      for prefix in "$state"/prefix-*; do
        [ -d "$prefix" ] && WINEPREFIX=$prefix wineserver -k 2>/dev/null
      done
    fi
    if [ -f "$state/xvfb.pid" ]; then
      kill "$(cat "$state/xvfb.pid")" 2>/dev/null
      rm -f "$state/xvfb.pid" "$state/display"
    fi
    ;;
esac
exit 0
