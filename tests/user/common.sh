# Shared set-up of the keyboard tests: kestrune.exe under a private Xvfb with the real
# toplevel, in a throwaway prefix, driven with xdotool and read back with the probe.
# Expects BUILD (the Windows build folder), OCAML (the Windows ocaml.exe, a Unix path) and
# ROOT (the source tree). Defines start_kestrune, console_text, wait_console, finish.
set -euo pipefail

work=$(mktemp -d /tmp/kestrune-user.XXXXXX)
export WINEPREFIX=$work/prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
bash "$ROOT/scripts/wine-prefix.sh" "$WINEPREFIX"

for n in $(seq 70 89); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=:$n; break; fi
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

finish() {
  wineserver -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

start_kestrune() {
  wineserver -p
  wine cmd /c exit >/dev/null 2>&1 </dev/null
  local path
  path="Z:$(printf '%s' "$OCAML" | tr / '\\')"
  wine reg add 'HKCU\Software\Objective Caml' /v InterpreterPath /t REG_SZ /d "$path" /f \
    >/dev/null 2>&1
  wine "$BUILD/kestrune.exe" >/dev/null 2>&1 </dev/null &
  wine "$BUILD/probe.exe" wait-prompt 60000 >/dev/null 2>&1 </dev/null
  frame=$(xdotool search --sync --name 'Kestrune 1.8b' | head -n 1)
  xdotool windowfocus --sync "$frame" 2>/dev/null || xdotool windowfocus "$frame"
  # The console takes the focus when its window does; click into it to be sure.
  xdotool mousemove --window "$frame" 300 200 click 1
}

# The console's text with its line ends as plain LF.
console_text() {
  wine "$BUILD/probe.exe" text 2>/dev/null </dev/null | tr -d '\r'
}

# wait_console TEXT: until the console holds TEXT (a minute at most)
wait_console() {
  wine "$BUILD/probe.exe" wait "$1" 60000 >/dev/null 2>&1 </dev/null
}
