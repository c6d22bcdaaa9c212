#!/usr/bin/env bash
# As a user: a phrase that reads standard input gets the line typed after it; a phrase with
# a Ctrl+Enter line break is sent whole; then a two-line phrase copied from elsewhere is
# pasted with Shift+Insert, stands unsent, and is answered after Enter.
# Usage: program_input_and_paste.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

start_kestrune
# The console takes the keys once it has the focus; a click puts it there.
xdotool mousemove --window "$frame" 300 200 click 1
xdotool type --delay 30 'let s = read_line ();;'
xdotool key Return
xdotool type --delay 30 'hello world'
xdotool key Return
wait_console $'val s : string = "hello world"\r\n# ' ||
  fail "the program did not get the typed line: $(console_text)"

xdotool type --delay 30 'let c ='
xdotool key ctrl+Return
xdotool type --delay 30 '  3;;'
xdotool key Return
wait_console $'# let c =\r\n  3;;\r\nval c : int = 3\r\n# ' ||
  fail "the Ctrl+Enter phrase was not sent whole: $(console_text)"

wine "$build/probe.exe" clip $'let p =\r\n  6 * 7;;' </dev/null || fail "no clipboard"
xdotool key shift+Insert
pasted() { [[ "$(console_text)" == *$'\n# let p =\n  6 * 7;;' ]]; }
poll pasted || fail "the paste is not in the input: $(console_text)"
# Nothing to wait for: no answer may come, and one would have come within a second.
sleep 1
[[ "$(console_text)" != *'val p'* ]] || fail "the paste was sent without Enter"
xdotool key Return
wait_console $'val p : int = 42\r\n# ' || fail "no answer to the pasted phrase: $(console_text)"
echo "program input read, Ctrl+Enter and pasted phrases answered"
