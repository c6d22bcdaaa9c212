#!/usr/bin/env bash
# Builds and runs Kestrune under Wine with a real Windows OCaml toplevel as its
# interpreter, in Kestrune's own Wine prefix (never ~/.wine): OCaml 5.3.0 (64-bit, in a
# 64-bit prefix) by default, OCaml 4.13.1 (32-bit, in a 32-bit prefix) with
# KESTRUNE_OCAML_VERSION=4.13.1. With a working display the program runs there until it is
# closed. Without one it runs on Xvfb, waits for the banner's prompt in the console, saves a
# screenshot, says where, and stops. With --screenshot it first types a few phrases, one with a
# warning and one with an error, then opens a small file in an editor window, runs it (F5),
# which marks a warning and an error in it, and tiles the two windows, so the picture shows
# the colours, the answers, the squiggles and an editor beside the console; it saves it as
# the README's docs/kestrune.png (or KESTRUNE_SCREENSHOT). The Xvfb takes a free display of
# KESTRUNE_RUN_DISPLAYS ("FIRST LAST", 200 to 299 by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUNE_BUILD:-$root/build}
home=${KESTRUNE_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/kestrune}
jobs=$(nproc)
readme_shot=0
[ "${1:-}" != --screenshot ] || readme_shot=1

bash "$root/scripts/install-deps.sh"
case ${KESTRUNE_OCAML_VERSION:-5.3.0} in
  5.3.0)
    ocaml_dir=$(bash "$root/scripts/build-ocaml5-windows.sh" | tail -n 1)
    arch=win64 prefix=wine-prefix-win64 ;;
  4.13.1)
    ocaml_dir=$(bash "$root/scripts/build-ocaml-windows.sh" | tail -n 1)
    arch=win32 prefix=wine-prefix ;;
  *)
    echo "KESTRUNE_OCAML_VERSION: 5.3.0 (the default) or 4.13.1" >&2
    exit 2 ;;
esac

scintilla_dir=$(bash "$root/scripts/build-scintilla-windows.sh" | tail -n 1)
(cd "$root" && cmake --preset windows-program -B "$build/run" \
  -DKESTRUNE_SCINTILLA="$scintilla_dir" >/dev/null)
cmake --build "$build/run" -j"$jobs" --target kestrune probe >/dev/null

. "$root/scripts/wine-env.sh"
wine_env "$arch" "$home/$prefix"
[ -f "$WINEPREFIX/system.reg" ] || bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX" "$arch"

ocaml_win="Z:$(printf '%s' "$ocaml_dir/bin/ocaml.exe" | tr / '\\')"
wine reg add 'HKCU\Software\Objective Caml' /v InterpreterPath /t REG_SZ /d "$ocaml_win" /f \
  >/dev/null 2>&1

if have_display; then
  exec wine "$build/run/kestrune.exe"
fi

# No display: show it on a virtual one and take a picture.
read -r first_display last_display <<<"${KESTRUNE_RUN_DISPLAYS:-200 299}"
# The README's picture holds two windows side by side: a wider screen, so a wider frame.
screen=1024x768x24
[ $readme_shot = 0 ] || screen=1600x1000x24
wine_display "$first_display" "$last_display" "$screen"
trap wine_cleanup EXIT
wine_start

wine "$build/run/kestrune.exe" >/dev/null 2>&1 &
if ! wine "$build/run/probe.exe" wait-prompt 60000 >/dev/null 2>&1; then
  echo "Kestrune did not show the interpreter's prompt within a minute" >&2
  exit 1
fi
shot=${KESTRUNE_SCREENSHOT:-$home/kestrune-screenshot.png}
if [ $readme_shot = 1 ]; then
  shot=${KESTRUNE_SCREENSHOT:-$root/docs/kestrune.png}
  frame=$(xdotool search --name '^Kestrune' | head -n 1)
  xdotool windowfocus --sync "$frame"
  xdotool mousemove --window "$frame" 300 200 click 1
  # Each phrase, then its answer: code, answers, program output, a warning and an error.
  type_phrase() {
    xdotool type --delay 20 "$1"
    xdotool key Return
    wine "$build/run/probe.exe" wait "$2" 30000 >/dev/null 2>&1 ||
      { echo "Kestrune did not answer $1" >&2; exit 1; }
  }
  type_phrase 'let greeting = "hello" ^ String.make 2 (Char.chr 33) (* shout *);;' 'val greeting'
  type_phrase 'type shape = Circle of float | Square of float;;' $'Square of float\r\n# '
  type_phrase 'let area = function Circle r -> 3.14 *. r *. r | Square s -> s *. s;;' 'val area'
  type_phrase 'List.map area [Circle 1.0; Square 2.0];;' 'float list'
  type_phrase 'print_endline "program output";;' '- : unit'
  type_phrase 'let twice x = let unused = 1 in 2 * x;;' 'val twice'
  type_phrase 'let y = twice radius + 1;;' 'Error'

  # A file beside them in an editor window, run with F5: a warning and an error marked in it.
  course=$WINEPREFIX/drive_c/course
  mkdir -p "$course"
  cat >"$course/shapes.ml" <<'ML'
(* shapes.ml: the areas of a few shapes *)
type shape = Circle of float | Square of float

let area = function
  | Circle r -> Float.pi *. r *. r
  | Square s -> s *. s

let total shapes =
  let count = List.length shapes in
  List.fold_left (fun sum s -> sum +. area s) 0.0 shapes

let () = Printf.printf "%.2f\n" (total [Circle 1.0; Square 2.0])

let perimeter = function
  | Circle r -> 2.0 *. Float.pi *. r
  | Square s -> 4 * s
ML
  windows_file='C:\course\shapes.ml'
  editor_says() {
    wine "$build/run/probe.exe" editor shapes.ml 2>/dev/null </dev/null | tr -d '\r' | grep -qx "$1"
  }
  until_true() {
    local i
    for ((i = 0; i < 300; i++)); do
      "$@" && return 0
      sleep 0.1
    done
    return 1
  }
  xdotool key ctrl+o
  until_true xdotool search --onlyvisible --name '^Edit file$' >/dev/null ||
    { echo "Ctrl+O opened no Edit file dialog" >&2; exit 1; }
  xdotool type --delay 20 "$windows_file"
  xdotool key Return
  until_true editor_says 'active 1' || { echo "shapes.ml did not open" >&2; exit 1; }
  xdotool key F5
  wine "$build/run/probe.exe" wait 'shapes.ml", line 16' 30000 >/dev/null 2>&1 ||
    { echo "Run file did not report the error of shapes.ml" >&2; exit 1; }
  until_true editor_says 'error 16 [0-9]*-[0-9]*' ||
    { echo "the error of shapes.ml is not marked in its window" >&2; exit 1; }
  # The console first, then Window > Tile: the console on the left, the file on the right.
  xdotool key ctrl+Tab
  until_true editor_says 'active 0' || { echo "Ctrl+Tab did not go to the console" >&2; exit 1; }
  xdotool key alt+w t
fi
sleep 1 # let the last paint land
mkdir -p "$(dirname "$shot")"
import -display "$DISPLAY" -window "${frame:-root}" "$shot"
echo "Kestrune ran under Xvfb; screenshot saved to $shot"
