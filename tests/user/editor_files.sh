#!/usr/bin/env bash
# As a user: files given with /edit open in editor windows; an edit then Ctrl+S writes the
# file in its own encoding (UTF-8 with its mark, Windows-1252) and clears the title's mark;
# Ctrl+F4 on a changed window asks and Esc (Cancel) keeps it; a file that cannot be written
# gets a box and keeps its mark; quitting asks for the unsaved file; the recent files are in
# the File menu of the next run.
# Usage: editor_files.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

files=$work/files
mkdir -p "$files"
printf 'let a = 1\n' >"$files/plain.ml"
printf '\xef\xbb\xbflet s = "\xc3\xa9"\r\n' >"$files/marked.ml"
printf '(* caf\xe9 *)\r\n' >"$files/legacy.ml"
printf 'let l = 1\n' >"$files/locked.ml"
win() { winepath -w "$files/$1" 2>/dev/null; }

# The active window's title (the file's name, and " *" while it has unsaved changes).
window_title() { wine "$build/probe.exe" window 2>/dev/null </dev/null; }
title_is() { [ "$(window_title)" = "$1" ]; }
file_is() { [ "$(od -An -tx1 "$files/$1" | tr -d ' \n')" = "$(printf "$2" | od -An -tx1 | tr -d ' \n')" ]; }
box_named() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
no_box_named() { ! box_named "$1"; }
# Ctrl+Tab until the window of file $1 is the active one.
go_to() {
  local tries
  for tries in 1 2 3 4 5; do
    title_is "$1" && return 0
    xdotool key ctrl+Tab
    sleep 0.3
  done
  title_is "$1"
}

start_kestrune /edit "$(win plain.ml)" "$(win legacy.ml)" "$(win marked.ml)" "$(win locked.ml)"
poll title_is locked.ml || fail "the last file given is not the active window: $(window_title)"

go_to plain.ml || fail "Ctrl+Tab did not reach plain.ml"
xdotool key ctrl+End
xdotool type --delay 30 'let b = 2'
poll title_is 'plain.ml *' || fail "no unsaved mark after typing: $(window_title)"
xdotool key ctrl+s
poll file_is plain.ml 'let a = 1\nlet b = 2' || fail "Ctrl+S did not write plain.ml: $(cat "$files/plain.ml")"
poll title_is plain.ml || fail "the mark stayed after Ctrl+S: $(window_title)"

# Ctrl+G: Go to line, in the editor window (the console keeps its own Ctrl+G).
xdotool key ctrl+g
poll box_named 'Go to line' || fail "Ctrl+G opened no Go to line dialog"
xdotool type --delay 30 '1'
xdotool key Return
poll no_box_named 'Go to line' || fail "the Go to line dialog stayed after Enter"

go_to marked.ml || fail "Ctrl+Tab did not reach marked.ml"
xdotool key ctrl+End
xdotool type --delay 30 'x'
xdotool key ctrl+s
poll file_is marked.ml '\xef\xbb\xbflet s = "\xc3\xa9"\r\nx' || fail "marked.ml lost its mark or text"

go_to legacy.ml || fail "Ctrl+Tab did not reach legacy.ml"
xdotool key ctrl+End
xdotool type --delay 30 'y'
xdotool key ctrl+s
poll file_is legacy.ml '(* caf\xe9 *)\r\ny' || fail "legacy.ml is no longer Windows-1252"

# A folder where the file was: it cannot be written.
go_to locked.ml || fail "Ctrl+Tab did not reach locked.ml"
rm "$files/locked.ml"
mkdir "$files/locked.ml"
xdotool key ctrl+End
xdotool type --delay 30 'z'
xdotool key ctrl+s
poll box_named Error || fail "a failed save showed no box"
xdotool key Return
poll no_box_named Error || fail "the error box stayed"
title_is 'locked.ml *' || fail "a failed save cleared the mark: $(window_title)"

xdotool key ctrl+F4
poll box_named Kestrune || fail "Ctrl+F4 on a changed window did not ask"
xdotool key Escape
poll no_box_named Kestrune || fail "the question stayed after Esc"
title_is 'locked.ml *' || fail "Cancel did not keep the window: $(window_title)"

# Quitting: the unsaved file first (Don't save), then the quit question.
xdotool key ctrl+q
poll box_named Kestrune || fail "quitting did not ask about the unsaved file"
xdotool key n
poll box_named Ocaml || fail "no quit question after Don't save"
xdotool key y
poll bash -c "! kill -0 $program_pid 2>/dev/null" || fail "kestrune.exe still runs"
program_pid=

start_kestrune
xdotool key alt+f
sleep 0.5
xdotool key 1
poll title_is legacy.ml || fail "the newest recent file did not open from the File menu: $(window_title)"
echo "edited, saved in their encodings, asked before closing, and found again in the next run"
