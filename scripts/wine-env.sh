# Sourced: the Wine environment every script runs Kestrune in, always a prefix of its own
# (never ~/.wine), quiet, without the Mono and Gecko installers.
#   wine_env ARCH PREFIX            exports WINEARCH (win32 or win64), WINEPREFIX and the rest
#   have_display                    true when $DISPLAY names a display that answers
#   wine_display FIRST LAST [SIZE]  without one, starts Xvfb on a free display FIRST..LAST
#   wine_start [idle]               a fresh wineserver on the current display, with Wine's own
#                                   processes started away from the caller's pipes; `idle` keeps
#                                   them up with one idle Wine process until wine_stop
#   wine_stop                       ends the prefix's wineserver (and the idle process)
#   wine_cleanup                    wine_stop, then ends the Xvfb that wine_display started
wine_root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$wine_root/xvfb.sh"
xvfb_pid=
wine_idle_pid=

wine_env() {
  export WINEARCH=${1:?usage: wine_env ARCH PREFIX} WINEPREFIX=${2:?usage: wine_env ARCH PREFIX}
  export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
}

have_display() {
  [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}

wine_display() {
  have_display || start_xvfb "$@"
}

wine_start() {
  # A wineserver stays bound to the first display its processes saw: start from a fresh one.
  wineserver -k 2>/dev/null || true
  wineserver -p
  wine cmd /c exit >/dev/null 2>&1 </dev/null
  if [ "${1:-}" = idle ]; then
    wine cmd /c "ping -n 100000 127.0.0.1 >nul" >/dev/null 2>&1 </dev/null &
    wine_idle_pid=$!
  fi
}

wine_stop() {
  [ -z "$wine_idle_pid" ] || kill "$wine_idle_pid" 2>/dev/null || true
  wine_idle_pid=
  wineserver -k 2>/dev/null || true
}

wine_cleanup() {
  wine_stop
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}
