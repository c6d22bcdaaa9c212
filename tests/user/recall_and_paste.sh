#!/usr/bin/env bash
# As a user: a failed phrase comes back with its error selected, the next phrase typed over it
# goes alone and is answered, Up brings both back; three phrases pasted at once are answered
# one by one and the one that failed stands alone in the input.
# Usage: recall_and_paste.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

start_kestrune
xdotool mousemove --window "$frame" 300 200 click 1
xdotool type --delay 30 'foo;;'
xdotool key Return
# 5.3.0 quotes the name ("foo"), 4.13.1 does not.
recalled() { [[ "$(console_text)" == *'Unbound value '*$'\n# foo;;' ]]; }
poll recalled || fail "the failed phrase did not come back: $(console_text)"
# "foo" is selected: the next phrase replaces it, and goes alone.
xdotool type --delay 30 'let y = 2;;'
xdotool key Return
wait_console $'# let y = 2;;\r\nval y : int = 2\r\n# ' ||
  fail "the phrase typed over the recall was not answered alone: $(console_text)"
xdotool key Up
up_once() { [[ "$(console_text)" == *$'val y : int = 2\n# let y = 2;;' ]]; }
poll up_once || fail "Up did not recall the last phrase: $(console_text)"
xdotool key Up
up_twice() { [[ "$(console_text)" == *$'val y : int = 2\n# foo;;' ]]; }
poll up_twice || fail "Up did not recall the failed phrase: $(console_text)"
xdotool key Escape

wine "$build/probe.exe" clip $'let a = 1;;\r\nlet b = a + "x";;\r\nlet c = 3;;\r\n' </dev/null ||
  fail "no clipboard"
xdotool key ctrl+v
wait_console $'# let c = 3;;\r\nval c : int = 3\r\n# let b = a + "x";;' ||
  fail "the pasted phrases were not answered one by one: $(console_text)"
[[ "$(console_text)" == *$'# let a = 1;;\nval a : int = 1\n# let b = a + "x";;\n'* ]] ||
  fail "the first pasted phrase was not answered alone: $(console_text)"
echo "a phrase typed over a recall went alone; pasted phrases were answered one by one"
