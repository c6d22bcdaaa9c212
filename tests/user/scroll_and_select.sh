#!/usr/bin/env bash
# As a user: type a phrase that prints 200 lines, scroll back with the mouse wheel and with the
# scroll bar (its track and its arrow), select the banner with the mouse and copy it.
# Usage: scroll_and_select.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

# The probe prints with CR LF, as Windows programs do.
first_line() { wine "$build/probe.exe" view 2>/dev/null </dev/null | tr -d '\r' | cut -d' ' -f1; }
line_below() { [ "$(first_line)" -lt "$1" ]; }
line_above() { [ "$(first_line)" -gt "$1" ]; }

start_kestrune
xdotool mousemove --window "$frame" 300 200 click 1
xdotool type --delay 8 'for i = 1 to 200 do Printf.printf "line %d\n" i done;;'
xdotool key Return
wait_console $'line 200\r\n- : unit = ()\r\n# ' || fail "no answer: $(console_text | tail -n 3)"
poll line_above 100 || fail "the view does not follow the output: line $(first_line)"

# The wheel, over the console.
bottom=$(first_line)
xdotool mousemove --window "$frame" 300 200
for _ in 1 2 3 4 5; do xdotool click 4; done
poll line_below "$bottom" || fail "the wheel did not scroll up: line $(first_line)"

# The bar: clicks in its track above the thumb page up to the top; its lower arrow goes down
# a line.
read -r left top right bar_bottom < <(wine "$build/probe.exe" bar 2>/dev/null </dev/null | tr -d "\r") ||
  fail "no vertical scroll bar"
x=$(((left + right) / 2))
arrow=$((right - left))
xdotool mousemove "$x" $((top + arrow + 4))
for _ in $(seq 30); do
  [ "$(first_line)" -eq 0 ] && break
  xdotool click 1
done
[ "$(first_line)" -eq 0 ] || fail "the bar's track did not page up to the top: line $(first_line)"
xdotool mousemove "$x" $((bar_bottom - arrow / 2)) click 1
poll line_above 0 || fail "the bar's lower arrow did not scroll down"
xdotool mousemove "$x" $((top + arrow / 2)) click 1
poll line_below 1 || fail "the bar's upper arrow did not scroll up"

# The mouse selects the banner's "OCaml version"; Ctrl+C copies it.
read -r sx sy < <(wine "$build/probe.exe" where "OCaml version" 2>/dev/null </dev/null | tr -d "\r") ||
  fail "the banner is not in the console"
read -r ex ey < <(wine "$build/probe.exe" where " version" 2>/dev/null </dev/null | tr -d "\r")
char=$(((ex - sx) / 5)) # "OCaml" is five characters wide
xdotool mousemove "$((sx - 2))" "$sy" mousedown 1
xdotool mousemove "$((ex + 8 * char - 1))" "$ey"
xdotool mouseup 1
selected() { [ "$(wine "$build/probe.exe" selection 2>/dev/null </dev/null)" = "OCaml version" ]; }
poll selected || fail "the mouse selected '$(wine "$build/probe.exe" selection 2>/dev/null)'"
xdotool key ctrl+c
copied() { [ "$(wine "$build/probe.exe" clipboard 2>/dev/null </dev/null)" = "OCaml version" ]; }
poll copied || fail "Ctrl+C copied '$(wine "$build/probe.exe" clipboard 2>/dev/null)'"
echo "scrolled with the wheel and the bar, selected the banner with the mouse and copied it"
