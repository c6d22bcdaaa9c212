#!/usr/bin/env bash
# The coloured console as a user has it: kestrune.exe on a screen of its own with the real
# toplevel, phrases typed with the keyboard, read back with the probe: a phrase's keyword,
# string and comment, the answer's name and type, an error report in the error style with a
# squiggle under the place it names, F1's tip and Esc, the mouse resting on a name, and the
# bracket at the caret drawn on a cell of its own, seen on the screen.
# Usage: colours.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

probe() { wine "$build/probe.exe" "$@" 2>/dev/null </dev/null | tr -d '\r'; }
pixel() { # the colour at X,Y as rr,gg,bb in 0-255
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
# expect_runs VERB TEXT [first] -- RUN...: the probe's runs of TEXT include each RUN
expect_runs() {
  local verb=$1 text=$2 which=$3
  shift 4
  local runs
  runs=$(probe "$verb" "$text" "$which")
  for run in "$@"; do
    grep -qxF "$run" <<<"$runs" || fail "$verb of '$text': no '$run' in: $(tr '\n' '|' <<<"$runs")"
  done
}
tip_shown() { probe tip >/dev/null; }
tip_gone() { ! probe tip >/dev/null; }
# Empties the input: the caret to its end, a selection to its start, and Backspace.
clear_input() { xdotool key --delay 80 ctrl+End shift+Home BackSpace; }

start_kestrune
xdotool mousemove --window "$frame" 300 200 click 1

phrase='let greeting = "hi" ^ "!" (* a note *);;'
xdotool type --delay 40 "$phrase"
xdotool key Return
wait_console 'val greeting' || fail "no answer to the phrase"
expect_runs styles "$phrase" first -- 'Keyword let' 'String "hi"' 'String "!"' \
  'Comment (* a note *)'
expect_runs styles 'val greeting : string = "hi!"' last -- 'Keyword val' 'AnswerName greeting' \
  'AnswerType : string =' 'AnswerValue "hi!"'

error='let y = undefined_name + 1;;'
xdotool type --delay 40 "$error"
xdotool key Return
wait_console 'Error: Unbound value' || fail "no error report"
expect_runs styles 'Line 1, characters 8-22:' last -- 'Error Line 1, characters 8-22:'
expect_runs styles 'Error: Unbound value' last -- 'Error Error: Unbound value'
marks=$(probe marks "$error" first)
[ "$marks" = "error undefined_name" ] || fail "the squiggle is not under the name: '$marks'"
clear_input

# F1 on a library name shows its type in a tip; Esc closes it and leaves the input as it is.
xdotool type --delay 40 'List.length'
xdotool key F1
poll tip_shown || fail "F1 showed no tip"
xdotool key Escape
poll tip_gone || fail "Esc did not close the tip"
case "$(console_text)" in *'# List.length') ;; *) fail "Esc changed the input" ;; esac
clear_input

# The mouse resting on the answer's name, then moving away.
read -r x y < <(probe where 'greeting : string') || fail "no answer's name to point at"
xdotool mousemove "$((x + 10))" "$y"
poll tip_shown || fail "resting on greeting showed no tip"
xdotool mousemove "$((x + 300))" "$((y + 200))"
poll tip_gone || fail "the mouse's tip stayed"

# The bracket at the caret: an unmatched one, then a matched one, on a cell of their own.
xdotool type --delay 40 '(1 + (2'
xdotool key Left
read -r bx by < <(probe cell '(2') || fail "no bracket on screen"
read -r px py < <(probe cell '1 + (2') || fail "no text on screen"
sleep 0.5
plain=$(pixel "$((px + 1))" "$((py + 1))")
unmatched=$(pixel "$((bx + 1))" "$((by + 1))")
[ "$unmatched" != "$plain" ] || fail "the unmatched bracket's cell is as the text's ($plain)"
xdotool key End
xdotool type --delay 40 '))'
sleep 0.5
read -r ox oy < <(probe cell '(1 + (2))') || fail "no phrase on screen"
matched=$(pixel "$((ox + 1))" "$((oy + 1))")
[ "$matched" != "$plain" ] && [ "$matched" != "$unmatched" ] ||
  fail "the matched bracket's cell ($matched) is not drawn apart ($plain, $unmatched)"

import -window root "$shots/colours.png"
echo "styles, squiggle, tips and brackets as expected; screen in $shots/colours.png"
