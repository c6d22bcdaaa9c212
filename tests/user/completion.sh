#!/usr/bin/env bash
# As a user: Tab after "List.ma" puts in the part the names share ("List.map") and opens the
# list of names under the caret, Down walks it, Enter takes the name (sending nothing), and the
# completed phrase is answered.
# Usage: completion.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

start_kestrune
xdotool mousemove --window "$frame" 300 200 click 1
xdotool type --delay 30 'List.ma'
xdotool key Tab
# The first Tab starts the assistant toplevel: the keys that walk the list wait for it.
wine "$build/probe.exe" shown ListBoxX 60000 >/dev/null 2>&1 </dev/null ||
  fail "Tab after List.ma showed no list: $(console_text)"
[[ "$(console_text)" == *$'\n# List.map' ]] || fail "Tab did not put in the shared map: $(console_text)"
xdotool key Down
xdotool key Return
completed() { [[ "$(console_text)" == *$'\n# List.map2' ]]; }
poll completed || fail "Down and Enter in the list did not take map2: $(console_text)"
xdotool type --delay 30 ';;'
xdotool key Return
wait_console $"- : ('a -> 'b -> 'c) -> 'a list -> 'b list -> 'c list = <fun>"$'\r\n# ' ||
  fail "the completed phrase was not answered: $(console_text)"
echo "completed List.ma from the list with Down and Enter, and the phrase was answered"
