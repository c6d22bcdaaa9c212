#!/usr/bin/env bash
# One session as a user has it: kestrune.exe on a screen of its own with the real toplevel,
# Workspace > Background color reached through the menu bar with the keyboard, a colour
# typed into the colour dialog, and the screen checked for the new background.
# Usage: background_colour.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

pixel() { # the colour at X,Y as rr,gg,bb in 0-255
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }

start_kestrune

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
dialog=$(xdotool search --onlyvisible --name '^Color$' | sed -n 1p)
xdotool windowfocus --sync "$dialog"
# The full dialog, then red 51 and green 102 over the current white's blue 255.
xdotool key --delay 150 alt+d alt+r
xdotool type --delay 80 51
xdotool key alt+g
xdotool type --delay 80 102
xdotool key Return

poll pixel_is "$x" "$y" "51,102,255" || fail "the console did not turn 51,102,255 ($(pixel "$x" "$y"))"
import -window root "$shot.png"
echo "background is 51,102,255 at $x,$y; screen in $shot.png"
