#!/usr/bin/env bash
# As a user: type a two-line phrase into kestrune.exe with the keyboard, see the answer,
# then bring the phrase back with Ctrl+P.
# Usage: typing.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

start_kestrune
# The console takes the keys once it has the focus; a click puts it there.
xdotool mousemove --window "$frame" 300 200 click 1
xdotool type --delay 30 'let x ='
xdotool key Return
xdotool type --delay 30 '1;;'
xdotool key Return
wait_console $'val x : int = 1\r\n# ' || fail "no answer to the phrase: $(console_text)"
xdotool key ctrl+p
recalled() { [[ "$(console_text)" == *$'val x : int = 1\n# let x =\n  1;;' ]]; }
poll recalled || fail "Ctrl+P did not recall the phrase: $(console_text)"
echo "typed, answered and recalled the phrase"
