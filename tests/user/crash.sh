#!/usr/bin/env bash
# As a user: a phrase that crashes the toplevel (a bad Obj.magic) ends kestrune.exe as the
# toplevel's own end does, with Wine's own debugger settings (winedbg started for a crash,
# its dialog shown), and leaves neither the toplevel nor a debugger running.
# Usage: crash.sh BUILD_DIR   (needs KESTRUNE_OCAML: the Windows ocaml.exe)
. "$(dirname "$0")/common.sh" "${1:-}"

start_kestrune
# winedbg reads its settings when a crash starts it.
wine reg delete 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /f >/dev/null 2>&1 </dev/null ||
  fail "could not restore winedbg's crash dialog"
xdotool mousemove --window "$frame" 300 200 click 1
xdotool type --delay 30 '(Obj.magic 0 : unit -> unit) ();;'
xdotool key Return
ended() { ! kill -0 "$program_pid" 2>/dev/null; }
poll ended || fail "kestrune.exe still runs after the crash: $(console_text)"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || fail "kestrune.exe ended with $status"
left=$(wine "$build/probe.exe" running ocaml.exe winedbg.exe 2>/dev/null </dev/null) &&
  fail "left running: $left"
echo "the crash ended the program; no toplevel or debugger left"
