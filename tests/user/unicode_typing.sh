#!/usr/bin/env bash
# As a user: type a phrase with accented and Greek letters into kestrune.exe with the
# keyboard (xdotool types each character as a keysym, which Wine delivers as WM_CHAR), and
# see the answer the toplevel gives to the UTF-8 bytes; then bring it back with Ctrl+P.
# The console is read with the probe, which prints it as UTF-8.
# Usage: unicode_typing.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

start_kestrune
# The console takes the keys once it has the focus; a click puts it there.
xdotool mousemove --window "$frame" 300 200 click 1
xdotool type --delay 60 'print_endline "été λ";;'
xdotool key Return
answered() { [[ "$(console_text)" == *$'\n# print_endline "été λ";;\nété λ\n- : unit = ()\n# ' ]]; }
poll answered || fail "no answer été λ to the typed phrase: $(console_text)"
xdotool key ctrl+p
recalled() { [[ "$(console_text)" == *$'\n- : unit = ()\n# print_endline "été λ";;' ]]; }
poll recalled || fail "Ctrl+P did not recall the phrase: $(console_text)"
echo "typed été λ, answered and recalled"
