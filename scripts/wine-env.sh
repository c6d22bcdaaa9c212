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
# The Windows tests run side by side, each in a sandbox: a folder of its own under
# STATE/sandboxes (STATE is the build's wine-ctest folder) holding its prefix, the number of
# the process that owns it and of its Xvfb.
#   wine_sandbox STATE NAME         makes one for test NAME, owned by this shell: sets
#                                   wine_sandbox_dir
#   wine_sandbox_display [SIZE]     starts the sandbox's Xvfb on a free display of
#                                   KESTRUNE_TEST_DISPLAYS ("FIRST LAST", 600 to 899 by default)
#   wine_sandbox_end                ends the sandbox's wineserver and Xvfb and deletes it
#   wine_reap STATE                 does that for every sandbox whose owner has ended (a test
#                                   CTest killed at its timeout)
wine_root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$wine_root/xvfb.sh"
xvfb_pid=
wine_idle_pid=
wine_sandbox_dir=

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

wine_sandbox() {
  local state=${1:?usage: wine_sandbox STATE NAME} name=${2:?usage: wine_sandbox STATE NAME}
  mkdir -p "$state/sandboxes"
  # A test name may hold characters a file name should not.
  wine_sandbox_dir=$(mktemp -d "$state/sandboxes/${name//[^A-Za-z0-9._-]/_}.XXXXXX")
  echo "$$" >"$wine_sandbox_dir/owner"
}

wine_sandbox_display() {
  local first last
  read -r first last <<<"${KESTRUNE_TEST_DISPLAYS:-600 899}"
  start_xvfb "$first" "$last" "$@" || return 1
  echo "$xvfb_pid" >"$wine_sandbox_dir/xvfb"
}

# wine_sandbox_close DIR: ends what runs in sandbox DIR and deletes it.
wine_sandbox_close() {
  local dir=$1 pid
  if [ -d "$dir/prefix" ]; then
    WINEPREFIX=$dir/prefix wineserver -k 2>/dev/null
    # Its processes are gone once the server has ended (a few seconds at most).
    WINEPREFIX=$dir/prefix timeout 30 wineserver -w 2>/dev/null
  fi
  if [ -f "$dir/xvfb" ]; then
    pid=$(cat "$dir/xvfb")
    # Only an Xvfb: the number may have gone to another process since.
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ] && kill "$pid" 2>/dev/null
  fi
  rm -rf "$dir"
}

wine_sandbox_end() {
  [ -n "$wine_sandbox_dir" ] || return 0
  wine_sandbox_close "$wine_sandbox_dir"
  wine_sandbox_dir=
  xvfb_pid=
}

wine_reap() {
  local dir owner command reaped=0
  for dir in "${1:?usage: wine_reap STATE}"/sandboxes/*/; do
    [ -f "$dir/owner" ] || continue
    owner=$(cat "$dir/owner")
    # The owner is a shell of a test still running.
    command=$(tr '\0' ' ' 2>/dev/null <"/proc/$owner/cmdline")
    [[ "$command" == *bash* ]] && continue
    wine_sandbox_close "${dir%/}"
    reaped=$((reaped + 1))
  done
  [ "$reaped" -eq 0 ] || echo "ended $reaped sandboxes left by tests that did not finish"
}
