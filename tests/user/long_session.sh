#!/usr/bin/env bash
# As a user: a phrase that prints half a million lines (17 MB) leaves a console under its bound
# of 400,000 lines, holding at least the newest 200,000, with the answer and the prompt at its
# end, Save through the File menu writes every line of the session once
# and in order, and the temporary file that kept the trimmed text is gone once the program has
# been quit.
# Usage: long_session.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

kept_files() { find "$WINEPREFIX/drive_c/users" -name 'kst*.tmp' 2>/dev/null; }

start_kestrune
xdotool mousemove --window "$frame" 300 200 click 1
xdotool type --delay 20 'for i = 1 to 500000 do Printf.printf "%06d abcdefghijklmnopqrstuvwxyz\n" i done;;'
xdotool key Return
wait_console $'- : unit = ()\r\n# ' || fail "no end of the output: $(console_text | tail -n 3)"
# The answer shows with the output's newest part; the older part goes in behind it a piece at a
# time, and the console trims once it passes its bound: until then no file keeps anything.
lines=0
trimmed() {
  lines=$(wine "$build/probe.exe" text 2>/dev/null </dev/null | wc -l)
  [ "$lines" -ge 200000 ] && [ "$lines" -le 400000 ] && [ -n "$(kept_files)" ]
}
poll trimmed || fail "the console holds $lines lines; temporary files: $(kept_files)"

saved=$work/session.txt
xdotool windowfocus --sync "$frame"
xdotool key --delay 150 alt Right Return Down Down Down Return
shown() { xdotool search --onlyvisible --name '^Save as$' >/dev/null 2>&1; }
poll shown || fail "no Save dialog"
# The dialog takes the keys once its file name box has the focus.
wine "$build/probe.exe" focus 'Save as' Edit 30000 </dev/null ||
  fail "the Save dialog's file name box did not get the focus"
xdotool type --delay 20 "$(winepath -w "$saved" 2>/dev/null)"
xdotool key Return
saved_whole() { [ -s "$saved" ] && tail -c 4 "$saved" | od -c | grep '#' >/dev/null; }
poll saved_whole || fail "Save wrote no session"
lines=$(tr -d '\r' <"$saved" | awk '/abcdefghijklmnopqrstuvwxyz$/ { if ($1 + 0 != ++n) { print "bad"; exit } }
  END { print n }')
[ "$lines" = 500000 ] || fail "the saved session holds $lines of the 500000 lines in order"
tr -d '\r' <"$saved" | tail -n 2 | sed -n 1p | grep -x -- '- : unit = ()' >/dev/null ||
  fail "the saved session does not end with the answer"

xdotool windowfocus --sync "$frame"
xdotool key ctrl+q
poll window_named '^Ocaml$' || fail "no quit question"
xdotool key Return
ended() { ! kill -0 "$program_pid" 2>/dev/null; }
poll ended || fail "kestrune.exe still runs after Quit"
program_pid=
[ -z "$(kept_files)" ] || fail "the temporary file outlived the program: $(kept_files)"
echo "17 MB of output: console under its bound, the whole session saved, no file left"
