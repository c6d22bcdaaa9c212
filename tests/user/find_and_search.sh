#!/usr/bin/env bash
# As a user: Ctrl+F opens the Find dialog and Enter finds the word typed there, F3 and
# Shift+F3 find again down and up; then Ctrl+R finds an older phrase as letters are typed,
# Enter keeps it in the input unsent, and Ctrl+G gives back what was typed before a search.
# Usage: find_and_search.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

selection() { wine "$build/probe.exe" selection 2>/dev/null </dev/null; }
selected() { [ "$(selection)" = "$1" ]; }
ends_with() { [[ "$(console_text)" == *"$1" ]]; }

start_kestrune
xdotool mousemove --window "$frame" 300 200 click 1
xdotool type --delay 30 'let apple = "Needle needle";;'
xdotool key Return
wait_console $'val apple : string = "Needle needle"\r\n# ' || fail "no answer: $(console_text)"
xdotool type --delay 30 'let banana = 2;;'
xdotool key Return
wait_console $'val banana : int = 2\r\n# ' || fail "no answer: $(console_text)"

xdotool key ctrl+f
poll window_named '^Find$' || fail "Ctrl+F opened no Find dialog"
xdotool type --delay 30 'needle'
xdotool key Return
poll selected 'Needle' || fail "Find did not select the first match: '$(selection)'"
xdotool key Escape
poll bash -c "! xdotool search --name '^Find\$' >/dev/null 2>&1" || fail "Esc left the dialog"
xdotool key F3
poll selected 'needle' || fail "F3 did not find the next match: '$(selection)'"
xdotool key shift+F3
poll selected 'Needle' || fail "Shift+F3 did not find the match before: '$(selection)'"

xdotool mousemove --window "$frame" 300 200 click 1
xdotool type --delay 30 'half'
xdotool key ctrl+r
xdotool type --delay 30 'app'
poll ends_with $'# let apple = "Needle needle";;' || fail "Ctrl+R found nothing: $(console_text)"
xdotool key ctrl+g
poll ends_with $'# half' || fail "Ctrl+G did not give the input back: $(console_text)"
xdotool key ctrl+r
xdotool type --delay 30 'ban'
xdotool key Return
poll ends_with $'# let banana = 2;;' || fail "Enter did not keep the phrase: $(console_text)"
# Nothing to wait for: no answer may come, and one would have come within a second.
sleep 1
ends_with $'# let banana = 2;;' || fail "the phrase kept was sent: $(console_text)"
echo "found in the console and in the history"
