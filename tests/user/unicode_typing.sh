#!/usr/bin/env bash
# As a user: type a phrase with accented and Greek letters into kestrune.exe with the
# keyboard (xdotool types each character as a keysym, which Wine delivers as WM_CHAR), and
# see the answer the toplevel gives to the UTF-8 bytes; then bring it back with Ctrl+P.
# The console is read with the probe, which prints it as UTF-8.
# Usage: unicode_typing.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

# xdotool types a character missing from the keymap by mapping it to a spare key for that one
# keystroke; a loaded Wine translates the key after the mapping is taken back and the character
# is lost. So both get keys of their own before Wine starts, low enough in the keymap that Wine
# still has virtual keys to give them. The server resets the keymap when its last client
# leaves: a client stays connected, and the map is set again until it outlives xmodmap.
xprop -root -spy >/dev/null 2>&1 &
keymap_holder=$!
keys_mapped() {
  xmodmap -e 'keycode 93 = eacute Eacute' -e 'keycode 97 = Greek_lambda Greek_LAMBDA' &&
    xmodmap -pke | grep -q '^keycode  97 = Greek_lamda'
}
poll keys_mapped || fail "the keymap could not be set"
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
kill "$keymap_holder" 2>/dev/null || true
