#!/usr/bin/env bash
# One session as a user has it: kestrune.exe on a screen of its own with the real toplevel,
# Workspace > Background color reached through the menu bar with the keyboard, a colour
# typed into the colour dialog, and the screen checked for the new background.
# Usage: background_colour.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: background_colour.sh BUILD_DIR}" && pwd)
: "${KESTRUNE_OCAML:?KESTRUNE_OCAML must name the Windows ocaml.exe}"
shots=$build/user-tests
mkdir -p "$shots"
work=$(mktemp -d)

# A screen of its own: the first free display from :60 to :69.
xvfb_pid=
for n in $(seq 60 69); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
    export DISPLAY=:$n
    break
  fi
  xvfb_pid=
done
[ -n "$xvfb_pid" ] || { echo "no free display from :60 to :69"; exit 1; }

# A prefix and a wineserver of its own, bound to this display only.
export WINEPREFIX=$work/prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
program_pid=
cleanup() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX"
wine reg add 'HKCU\Software\Objective Caml' /v InterpreterPath \
  /d "$(winepath -w "$KESTRUNE_OCAML")" /f >/dev/null 2>&1

fail() {
  import -window root "$shots/background_colour-failed.png" 2>/dev/null || true
  echo "FAILED: $1 (screen in $shots/background_colour-failed.png)"
  exit 1
}

# Polls `$@` every 0.2 s for at most $patience seconds.
patience=30
poll() {
  local tries=$((patience * 5))
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

pixel() { # the colour at X,Y as rr,gg,bb in 0-255
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
window_named() { xdotool search --name "$1" >/dev/null 2>&1; }

wine "$build/kestrune.exe" >/dev/null 2>&1 &
program_pid=$!
wine "$build/probe.exe" wait-prompt 60000 >/dev/null 2>&1 || fail "no prompt in the console"
poll window_named '^Kestrune 1.8b' || fail "no frame window"
frame=$(xdotool search --name '^Kestrune 1.8b' | head -n 1)

# A point of the console below the banner, inside the frame's client area.
eval "$(xdotool getwindowgeometry --shell "$frame")"
x=$((X + WIDTH / 2))
y=$((Y + HEIGHT * 2 / 3))
poll pixel_is "$x" "$y" "255,255,255" || fail "the console is not white at start ($(pixel "$x" "$y"))"

# Alt opens the menu bar on the maximized transcript's system menu; three steps right is
# "Workspace"; its third item is "Background color".
xdotool windowfocus --sync "$frame"
xdotool key --delay 150 alt Right Right Right Return Down Down Return
poll window_named '^Color$' || fail "no colour dialog"
dialog=$(xdotool search --name '^Color$' | head -n 1)
xdotool windowfocus --sync "$dialog"
# The full dialog, then red 51 and green 102 over the current white's blue 255.
xdotool key --delay 150 alt+d alt+r
xdotool type --delay 80 51
xdotool key alt+g
xdotool type --delay 80 102
xdotool key Return

poll pixel_is "$x" "$y" "51,102,255" || fail "the console did not turn 51,102,255 ($(pixel "$x" "$y"))"
import -window root "$shots/background_colour.png"
echo "background is 51,102,255 at $x,$y; screen in $shots/background_colour.png"
