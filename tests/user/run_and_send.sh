#!/usr/bin/env bash
# As a user: a file opened in an editor window (File > Edit file...) runs with F5, the
# console saying the folder change and the #use and showing the answers; Ctrl+Enter sends the
# definition under the caret; a line typed with an error and F5 save the file and bring the
# window back with the squiggle and the caret on that line; and a double click on the
# report in the console goes to that place again after the caret moved away; an error in a
# phrase sent is marked on the file's line; F1 on a library's name shows its doc under its type.
# Usage: run_and_send.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

course=$work/course
mkdir -p "$course"
printf 'let side = 3\nlet area = side * side\n' >"$course/shapes.ml"
# Wine's drive Z: is the root of the Unix tree.
windows_file="Z:${course//\//\\}\\shapes.ml"
slashed_folder=${windows_file%\\*}
slashed_folder=${slashed_folder//\\//}

editor() { wine "$build/probe.exe" editor shapes.ml 2>/dev/null </dev/null | tr -d '\r'; }
editor_says() { editor | grep -qx "$1"; }
console_holds() { [[ "$(console_text)" == *"$1"* ]]; }

start_kestrune
xdotool key ctrl+o
poll window_named '^Edit file$' || fail "Ctrl+O opened no Edit file dialog"
xdotool type --delay 20 "$windows_file"
xdotool key Return
poll editor_says 'active 1' || fail "no editor window for shapes.ml: $(editor)"
xdotool mousemove --window "$frame" 400 300 click 1

xdotool key F5
poll console_holds "# #cd \"$slashed_folder\";;" || fail "F5 did not change the folder: $(console_text)"
poll console_holds $'#use "'"$slashed_folder"$'/shapes.ml";;\nval side : int = 3\nval area : int = 9\n# ' ||
  fail "F5 did not run the file: $(console_text)"

# Back to the file: the definition on line 2 is sent alone, echoed and answered.
xdotool key ctrl+Tab
poll editor_says 'active 1' || fail "Ctrl+Tab did not go back to the editor"
xdotool key ctrl+Home Down ctrl+Return
poll console_holds $'# let area = side * side;;\nval area : int = 9\n# ' ||
  fail "Ctrl+Enter did not send the phrase under the caret: $(console_text)"

# An error on line 3, run with F5: saved, and marked where the toplevel says.
xdotool key ctrl+End
xdotool type --delay 30 'let broken = side + nope'
xdotool key F5
poll console_holds 'shapes.ml", line 3, characters 20-24:' || fail "no error for line 3: $(console_text)"
grep -q 'let broken = side + nope' "$course/shapes.ml" || fail "F5 did not save the file"
poll editor_says 'error 3 20-24' || fail "no squiggle under nope: $(editor)"
editor_says 'active 1' || fail "the window with the error is not in front: $(editor)"
editor | grep -q '^caret 3 2[04]$' || fail "the caret is not on the error: $(editor)"

# The caret moves away; a double click on the report in the console brings it back.
xdotool key ctrl+Home
poll editor_says 'caret 1 0' || fail "Ctrl+Home did not move the caret: $(editor)"
xdotool key ctrl+Tab
poll editor_says 'active 0' || fail "Ctrl+Tab did not go to the console"
point=$(wine "$build/probe.exe" where 'File "' 2>/dev/null </dev/null | tr -d '\r') ||
  fail "no report naming the file in the console: $(console_text)"
read -r x y <<<"$point"
xdotool mousemove "$((x + 20))" "$((y + 3))" click --repeat 2 --delay 80 1
poll editor_says 'active 1' || fail "the double click did not open the file's window: $(editor)"
poll bash -c "wine '$build/probe.exe' editor shapes.ml 2>/dev/null | tr -d '\r' | grep -q '^caret 3 2[04]$'" ||
  fail "the double click did not go to line 3: $(editor)"
# A phrase of two lines sent with an error on its second: the toplevel counts from the phrase,
# the squiggle goes to the file's own line.
xdotool key ctrl+End Return
xdotool type --delay 30 'let other ='
xdotool key Return
xdotool type --delay 30 '  side + missing'
xdotool key ctrl+Return
poll console_holds 'Line 2, characters 9-16:' || fail "no error for the phrase: $(console_text)"
poll editor_says 'error 5 9-16' || fail "the phrase's error is not on line 5: $(editor)"

# F1 in the file says what it says in the console: under the type of a library's name, the
# lines of its doc comment; a name without a comment has its type alone.
# F1 until a tip shows, then its height once it has stayed the same a while (the doc comes when
# the interface is read).
f1_tip_height() {
  local height=0 same=0 now tries
  for tries in $(seq 1 100); do
    now=$(editor | sed -n 's/^tip //p')
    if [ -z "$now" ]; then
      xdotool key F1
    elif [ "$now" = "$height" ]; then
      same=$((same + 1))
      [ $same -ge 4 ] && echo "$height" && return 0
    else
      same=0
    fi
    height=${now:-0}
    sleep 0.3
  done
  return 1
}
xdotool key Escape ctrl+End Return
xdotool type --delay 30 'Lexing.sub_lexeme'
bare=$(f1_tip_height) || fail "F1 showed no tip for Lexing.sub_lexeme: $(editor)"
xdotool key Escape Return
xdotool type --delay 30 'List.sort'
documented=$(f1_tip_height) || fail "F1 showed no tip for List.sort: $(editor)"
[ "$documented" -ge $((4 * bare)) ] ||
  fail "F1's tip in the file holds no doc: $bare then $documented pixels high"
echo "ran, sent, went back to the error and showed a name's doc"
