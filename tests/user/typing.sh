#!/usr/bin/env bash
# As a user: type a two-line phrase into kestrune.exe with the keyboard, see the answer,
# then bring the phrase back with Ctrl+P.
# Usage: typing.sh ROOT BUILD OCAML
ROOT=$1 BUILD=$2 OCAML=$3
. "$ROOT/tests/user/common.sh"

start_kestrune
xdotool type --delay 30 'let x ='
xdotool key Return
xdotool type --delay 30 '1;;'
xdotool key Return
if ! wait_console 'val x : int = 1'; then
  echo "FAIL: no answer to the phrase; console was:"; console_text; exit 1
fi
wait_console $'val x : int = 1\r\n# ' || true
xdotool key ctrl+p
for _ in $(seq 100); do
  text=$(console_text)
  case "$text" in *$'val x : int = 1\n# let x =\n  1;;') echo "PASS: typed, answered, recalled"; exit 0;; esac
  sleep 0.1
done
echo "FAIL: Ctrl+P did not recall the phrase; console was:"; printf '%s\n' "$text"
exit 1
