#!/usr/bin/env bash
# As a user: type a line of 300 characters with the keyboard and see it sent whole: the
# toplevel's answer counts every character of the string it holds.
# Usage: long_line.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

start_kestrune
xdotool mousemove --window "$frame" 300 200 click 1
# 22 + 271 + 7 = 300 characters: the phrase, the string of letters and digits, its end.
letters=$(printf 'abcdefghijklmnopqrstuvwxyz0123456789%.0s' $(seq 8) | cut -c1-271)
line="String.length \"$letters\" ;;"
line="$line$(printf ' %.0s' $(seq $((300 - ${#line}))))"
[ ${#line} -eq 300 ] || fail "the line is ${#line} characters"
xdotool type --delay 8 "$line"
xdotool key Return
wait_console $'- : int = 271\r\n# ' || fail "the line was not sent whole: $(console_text | tail -n 3)"
[[ "$(console_text)" == *"# $line"$'\n- : int = 271\n# ' ]] ||
  fail "the console does not hold the line as typed: $(console_text | tail -n 3)"
echo "typed a line of 300 characters; it was sent whole"
