#!/usr/bin/env bash
# As a user: send a phrase that computes for a while, type the next phrase before the answer
# comes, and see the answer land before it; then Enter sends what was typed ahead.
# Usage: type_ahead.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

start_kestrune
xdotool mousemove --window "$frame" 300 200 click 1
xdotool type --delay 30 'let t = Sys.time () in while Sys.time () -. t < 3.0 do () done; 7;;'
xdotool key Return
xdotool type --delay 30 '8;;'
answered() { [[ "$(console_text)" == *$'done; 7;;\n- : int = 7\n# 8;;' ]]; }
poll answered || fail "the answer did not land before the typed-ahead phrase: $(console_text)"
xdotool key Return
wait_console $'# 8;;\r\n- : int = 8\r\n# ' || fail "the typed-ahead phrase was not sent: $(console_text)"
echo "typed ahead during a computation; the answer came before it and Enter sent it"
