#!/usr/bin/env bash
# As a user: stop a phrase that loops for ever with Ctrl+Break, with Ctrl+C while nothing is
# selected and with Workspace > Interrupt, each time seeing "Interrupted." (in the error
# style) and getting the next phrase answered; Ctrl+C with a selection copies and lets the
# loop run, Ctrl+Break does not copy; three Ctrl+Break at once do no harm; a program waiting
# for a line stops at once; Exit right after an interrupt still ends the program.
# Usage: interrupt.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

loop='let rec f () = f () in f ();;'

interruptions() { console_text | grep -c 'Interrupted\.' || true; }
at_least_interrupted() { [ "$(interruptions)" -ge "$1" ]; }
ends_with_prompt() { wine "$build/probe.exe" wait-prompt 0 >/dev/null 2>&1 </dev/null; }
selection() { wine "$build/probe.exe" selection 2>/dev/null </dev/null; }
has_selection() { [ -n "$(selection)" ]; }
selected() { [ "$(selection)" = "$1" ]; }

start_loop() {
  xdotool type --delay 20 "$loop"
  xdotool key Return
  wait_console "$loop" || fail "the loop was not typed: $(console_text)"
  wait_computing || fail "the loop does not run: $(console_text)"
}

# answer N PHRASE RESULT: after interrupt number N, the prompt and then PHRASE answered.
answer() {
  poll at_least_interrupted "$1" || fail "no \"Interrupted.\" number $1: $(console_text)"
  poll ends_with_prompt || fail "no prompt after interrupt $1: $(console_text)"
  xdotool type --delay 20 "$2"
  xdotool key Return
  wait_console "$3"$'\r\n# ' || fail "no answer to $2 after interrupt $1: $(console_text)"
}

start_kestrune
xdotool mousemove --window "$frame" 300 200 click 1

start_loop
xdotool key ctrl+Break
answer 1 '1+2;;' '- : int = 3'
# The toplevel's word for the evaluation it gave up reads as an error.
styles=$(wine "$build/probe.exe" styles 'Interrupted.' 2>/dev/null </dev/null | tr -d '\r')
grep -qxF 'Error Interrupted.' <<<"$styles" || fail "\"Interrupted.\" is not in the error style: $styles"

start_loop
xdotool key ctrl+c
answer 2 '2+3;;' '- : int = 5'

# A word of the banner selected with a double click: Ctrl+C copies it, nothing stops.
start_loop
read -r x y < <(wine "$build/probe.exe" where OCaml 2>/dev/null </dev/null) ||
  fail "the banner's word is not on screen"
xdotool mousemove "$x" "$y" click --repeat 2 --delay 100 1
poll has_selection || fail "the double click on OCaml selected nothing"
xdotool key ctrl+c
# A double click takes the word with its trailing blank.
copied() { [[ "$(wine "$build/probe.exe" clipboard 2>/dev/null </dev/null)" == "OCaml"* ]]; }
poll copied || fail "Ctrl+C with a selection did not copy it: [$(wine "$build/probe.exe" clipboard 2>&1 </dev/null)]"
# Nothing to wait for: the loop must go on, and an interrupt would have shown by then.
sleep 2
[ "$(interruptions)" -eq 2 ] || fail "Ctrl+C with a selection interrupted: $(console_text)"

# Workspace > Interrupt from the keyboard: the menu bar (the maximized transcript's system
# menu first, then File and Edit), Workspace opened, its item.
xdotool mousemove --window "$frame" 300 200 click 1
xdotool key alt Right Right Right Down i
answer 3 '3+4;;' '- : int = 7'

# Ctrl+Break three times at once: the toplevel survives them all and answers after them.
start_loop
xdotool key --delay 0 ctrl+Break ctrl+Break ctrl+Break
# Nothing shows the last of the three: they are raised 300 ms apart, each with its line
# break, and all have gone after 1.5 s.
sleep 1.5
answer 4 '4+5;;' '- : int = 9'
interrupted=$(interruptions)

# A program waiting for a line stops at Ctrl+Break, with no Enter; the error in the next
# phrase is selected where it is (Ctrl+C then copies it, and the clipboard keeps it below).
xdotool type --delay 20 'let s = read_line ();;'
xdotool key Return
wait_console 'let s = read_line ();;' || fail "read_line was not typed: $(console_text)"
# Nothing shows that the toplevel has read the phrase and now waits in read_line (it waits for
# input either way); a second is ample for a phrase that takes milliseconds.
sleep 1
xdotool key ctrl+Break
poll at_least_interrupted $((interrupted + 1)) || fail "read_line was not interrupted: $(console_text)"
poll ends_with_prompt || fail "no prompt after interrupting read_line: $(console_text)"
xdotool type --delay 20 'let t = ;;'
xdotool key Return
wait_console 'Error: Syntax error' || fail "no error for the next phrase: $(console_text)"
poll selected ';;' || fail "the error after read_line was not selected: [$(selection)]"
xdotool key ctrl+c
marked() { [ "$(wine "$build/probe.exe" clipboard 2>/dev/null </dev/null)" = ";;" ]; }
poll marked || fail "the error after read_line was not selected: [$(wine "$build/probe.exe" clipboard 2>&1 </dev/null)]"
interrupted=$(interruptions)

# Ctrl+Break with a word selected interrupts and copies nothing; Exit right after it, the
# question answered Yes. The word is the syntax error's, on screen (the banner has scrolled
# out of the window by now).
start_loop
read -r x y < <(wine "$build/probe.exe" where Syntax 2>/dev/null </dev/null) ||
  fail "the error's word is not on screen"
xdotool mousemove "$x" "$y" click --repeat 2 --delay 100 1
poll has_selection || fail "the double click on Syntax selected nothing"
xdotool key ctrl+Break
poll at_least_interrupted $((interrupted + 1)) || fail "Ctrl+Break with a selection did not interrupt"
marked || fail "Ctrl+Break copied: [$(wine "$build/probe.exe" clipboard 2>&1 </dev/null)]"
xdotool key ctrl+q
poll window_named '^Ocaml$' || fail "no quit question"
xdotool key Return
ended() { ! kill -0 "$program_pid" 2>/dev/null; }
patience=10 poll ended || fail "the program did not end after Exit"
program_pid=
echo "interrupted by Ctrl+Break, Ctrl+C, the menu, three Ctrl+Break at once and during read_line; Ctrl+C with a selection copied"
