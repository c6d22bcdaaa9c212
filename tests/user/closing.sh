#!/usr/bin/env bash
# As a user: Ctrl+F4 on the transcript asks "Quit Kestrune?"; No keeps the console answering,
# Yes ends kestrune.exe and its toplevel.
# Usage: closing.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

question_shown() { xdotool search --name '^Ocaml$' >/dev/null 2>&1; }
question_gone() { ! question_shown; }
# The toplevel of this test's prefix, as Wine runs it.
toplevel_running() { [ -n "$(toplevel_pids)" ]; }
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
toplevel_ended() { ! toplevel_running; }

start_kestrune
toplevel_running || fail "no toplevel seen for this prefix"
xdotool mousemove --window "$frame" 300 200 click 1
xdotool key ctrl+F4
poll question_shown || fail "Ctrl+F4 did not ask"
xdotool key n
poll question_gone || fail "the question stayed after No"
xdotool mousemove --window "$frame" 300 200 click 1
xdotool type --delay 30 '6*7;;'
xdotool key Return
wait_console '- : int = 42' || fail "the console did not answer after No: $(console_text)"

xdotool key ctrl+F4
poll question_shown || fail "Ctrl+F4 did not ask the second time"
xdotool key y
poll program_ended || fail "kestrune.exe still runs after Yes"
poll toplevel_ended || fail "the toplevel still runs after Yes"
program_pid=
echo "Ctrl+F4 asked; No kept the console, Yes ended the program and its toplevel"
