# Shared set-up of the tests as a user: kestrune.exe on an Xvfb screen of its own with the
# real toplevel, in a throwaway prefix with a wineserver of its own (a sandbox under
# BUILD_DIR/wine-ctest, see scripts/wine-env.sh, so that the tests run side by side), driven
# with xdotool and read back with the probe.
# Sourced as `. common.sh BUILD_DIR`; needs KESTRUNE_OCAML (the Windows ocaml.exe) or the
# build's KESTRUNE_OCAML_DEFAULT; a 64-bit toplevel needs WINEARCH=win64.
# Defines start_kestrune (sets $frame), console_text, wait_console, toplevel_pids,
# wait_computing, poll and fail.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:?usage: $(basename "$0") BUILD_DIR}" && pwd)
KESTRUNE_OCAML=${KESTRUNE_OCAML:-${KESTRUNE_OCAML_DEFAULT:-}}
: "${KESTRUNE_OCAML:?KESTRUNE_OCAML must name the Windows ocaml.exe}"
test_name=$(basename "$0" .sh)
# The frame's title as the build configured it: "Kestrune " and the version's name.
title=$(sed -n 's/^#define KESTRUNE_TITLE "\(.*\)"$/\1/p' "$build/res/version.h")
[ -n "$title" ] || { echo "no KESTRUNE_TITLE in $build/res/version.h"; exit 1; }
# Screens are named by the prefix's width too: the two passes may run at once.
shots=$build/user-tests
shot=$shots/$test_name-${WINEARCH:-win32}
mkdir -p "$shots"

. "$root/scripts/wine-env.sh"
wine_sandbox "$build/wine-ctest" "user-$test_name"
work=$wine_sandbox_dir
program_pid=
cleanup() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
  wine_sandbox_end
}
trap cleanup EXIT
# A screen of its own, whatever display the caller has.
wine_sandbox_display 1024x768x24
wine_env "${WINEARCH:-win32}" "$work/prefix"
bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX" "$WINEARCH"

fail() {
  import -window root "$shot-failed.png" 2>/dev/null || true
  echo "FAILED: $1 (screen in $shot-failed.png)"
  exit 1
}

# Polls `$@` every 0.2 s for at most $patience seconds; on giving up, says what it waited for.
patience=30
poll() {
  local tries=$((patience * 5))
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.2
  done
  echo "gave up after $patience s waiting for: $*" >&2
  return 1
}

# A window of that name is on the screen: mapped, so that it can take the focus.
window_named() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# Starts kestrune.exe with the real toplevel (and the arguments given, if any) and waits for
# the banner's prompt; $frame is then the frame window, focused.
start_kestrune() {
  wine_start
  wine reg add 'HKCU\Software\Objective Caml' /v InterpreterPath \
    /d "$(winepath -w "$KESTRUNE_OCAML")" /f >/dev/null 2>&1
  wine "$build/kestrune.exe" "$@" >/dev/null 2>&1 </dev/null &
  program_pid=$!
  wine "$build/probe.exe" wait-prompt 60000 >/dev/null 2>&1 </dev/null ||
    fail "no prompt in the console"
  poll window_named "^$title" || fail "no frame window"
  frame=$(xdotool search --onlyvisible --name "^$title" | sed -n 1p)
  xdotool windowfocus --sync "$frame"
}

# The console's text, its line ends as plain LF.
console_text() {
  wine "$build/probe.exe" text 2>/dev/null </dev/null | tr -d '\r'
}

# wait_console TEXT: until the console holds TEXT (a minute at most).
wait_console() {
  wine "$build/probe.exe" wait "$1" 60000 >/dev/null 2>&1 </dev/null
}

# The toplevels Wine runs in this test's prefix (their Unix process numbers). In pipes, grep
# reads to the end (no -q, no head): a reader that stops early breaks the writer's pipe, which
# pipefail takes for a failure.
toplevel_pids() {
  local pid
  for pid in $(pgrep -f 'ocaml\.exe' || true); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -x "WINEPREFIX=$WINEPREFIX" >/dev/null &&
      echo "$pid"
  done
  return 0
}

# The processor time those toplevels have used, in clock ticks (100 a second).
toplevel_ticks() {
  local pid ticks total=0
  for pid in $(toplevel_pids); do
    ticks=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null) || continue
    total=$((total + ${ticks:-0}))
  done
  echo "$total"
}

# Until the toplevel has computed for 0.3 s of processor time since the call: the phrase just
# sent runs (a loop, say) instead of waiting to be read.
wait_computing() {
  local start
  start=$(toplevel_ticks)
  computing() { [ $(($(toplevel_ticks) - start)) -ge 30 ]; }
  poll computing
}
