#!/usr/bin/env bash
# As a user: a phrase that crashes the toplevel (a bad Obj.magic) leaves kestrune.exe running
# with a new toplevel, under Wine's own debugger settings (winedbg started for a crash, its
# dialog shown): the fault line and a new prompt appear, the next phrase is answered, and no
# crashed toplevel or debugger is left. Then Ctrl+F6 starts a fresh toplevel in the same
# console out of an endless loop; the earlier definition is gone there, and the new toplevel
# answers the phrase typed right after Ctrl+F6. Last, a phrase that closes stdout makes the
# toplevel stop with a fatal error (exit code 2): its last words and a line naming the code stay
# in the console, and a new toplevel answers the next phrase.
# Usage: crash.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

start_kestrune
# winedbg reads its settings when a crash starts it.
wine reg delete 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /f >/dev/null 2>&1 </dev/null ||
  fail "could not restore winedbg's crash dialog"
xdotool mousemove --window "$frame" 300 200 click 1
xdotool type --delay 30 '(Obj.magic 0 : unit -> unit) ();;'
xdotool key Return
wait_console "--- the toplevel crashed (0xC0000005, access violation); restarted ---" ||
  fail "no fault line: $(console_text)"
wine "$build/probe.exe" wait-prompt 60000 >/dev/null 2>&1 </dev/null || fail "no new prompt"
kill -0 "$program_pid" 2>/dev/null || fail "kestrune.exe ended with the crash"
xdotool type --delay 30 'let before = 40 + 2;;'
xdotool key Return
wait_console "val before : int = 42" || fail "the new toplevel did not answer: $(console_text)"
count=$(wine "$build/probe.exe" running ocaml.exe 2>/dev/null </dev/null | grep -c ocaml.exe || true)
[ "$count" -eq 1 ] || fail "$count toplevels run after the crash"
wine "$build/probe.exe" running winedbg.exe >/dev/null 2>&1 </dev/null && fail "a debugger is left"

# Restart out of an endless loop: the old toplevel never reads its quit directive and is
# ended after the grace time; the phrase typed at once, meanwhile, goes to the new one.
xdotool type --delay 30 'while true do () done;;'
xdotool key Return
wait_computing || fail "the endless loop does not run: $(console_text)"
xdotool key ctrl+F6
xdotool type --delay 0 'before;;'
xdotool key Return
wait_console "--- toplevel restarted ---" || fail "Ctrl+F6 did not restart: $(console_text)"
wait_console 'Unbound value' || fail "the phrase typed during the restart was not answered: $(console_text)"
after=$(console_text | sed -n '/--- toplevel restarted ---/,$p')
# Here-strings, not `echo | grep -q`: grep ending at its match would break the pipe of an
# echo still writing, and pipefail would take that for a failure.
grep -q 'Unbound value "\?before' <<<"$after" || fail "the definition outlived the restart: $after"
grep -q -- '- : int = 42' <<<"$after" && fail "the old toplevel answered the phrase: $after"
count=$(wine "$build/probe.exe" running ocaml.exe 2>/dev/null </dev/null | grep -c ocaml.exe || true)
[ "$count" -eq 1 ] || fail "$count toplevels run after the restart"

# The failed phrase may stand at the prompt again: Esc clears it.
xdotool key Escape
xdotool type --delay 30 'close_out stdout;;'
xdotool key Return
wait_console "--- the toplevel ended with exit code 2; restarted ---" ||
  fail "no end line for the fatal error: $(console_text)"
fatal=$(console_text | sed -n '/close_out stdout;;/,/exit code 2/p')
grep -q 'Fatal error: exception Sys_error' <<<"$fatal" || fail "the last words are lost: $fatal"
wine "$build/probe.exe" wait-prompt 60000 >/dev/null 2>&1 </dev/null || fail "no new prompt"
kill -0 "$program_pid" 2>/dev/null || fail "kestrune.exe ended with the toplevel"
xdotool type --delay 30 'print_string "still here";;'
xdotool key Return
wait_console 'still here- : unit = ()' || fail "the next phrase was not answered: $(console_text)"
echo "the crash, Ctrl+F6 and a fatal error each gave a new toplevel in the same console"
