#!/usr/bin/env bash
# Builds the Windows program and the bench programs, then runs the session bench under Wine,
# on a private Xvfb display, in a throwaway prefix, against the real OCaml 4.13.1 toplevel,
# and prints two tables of figures: what the user sees (the visible window driven from another
# process: --visible-typing, --visible-enter, --visible-flood, --visible-long-line,
# --visible-gigabyte) and the hidden window timed from inside (--enter, --flood, --save,
# --idle, --find). Naming phases runs only those; --parts also runs the older benches of the
# control alone and the cost of one change to the control; --colour runs only the bench of
# colouring's cost (colour_bench). The display is the first free one
# from :500 to :599, whatever $DISPLAY says, so that no other window takes the focus from the
# bench's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUNE_BUILD:-$root/build}
parts=0
colour=0
phases=()
visible=()
for arg in "$@"; do
  case "$arg" in
    --parts) parts=1 ;;
    --colour) colour=1 ;;
    --enter | --flood | --save | --idle | --find) phases+=("$arg") ;;
    --visible-typing | --visible-enter | --visible-flood | --visible-long-line | \
      --visible-gigabyte) visible+=("$arg") ;;
  esac
done
if [ ${#phases[@]} -eq 0 ] && [ ${#visible[@]} -eq 0 ] && [ $colour = 0 ]; then
  phases=(--enter --flood --save --idle --find)
  visible=(--visible-typing --visible-enter --visible-flood --visible-long-line --visible-gigabyte)
fi

bash "$root/scripts/install-deps.sh"
ocaml_dir=$(bash "$root/scripts/build-ocaml-windows.sh" | tail -n 1)
scintilla_dir=$(bash "$root/scripts/build-scintilla-windows.sh" | tail -n 1)
(cd "$root" && cmake --preset windows -B "$build/windows" -DKESTRUNE_SCINTILLA="$scintilla_dir" \
  -DKESTRUNE_OCAML="$ocaml_dir/bin/ocaml.exe" >/dev/null)
cmake --build "$build/windows" -j"$(nproc)" --target session_bench console_bench phrase_bench \
  input_bench visible_bench change_cost_bench colour_bench editor_bench kestrune standin >/dev/null

. "$root/scripts/wine-env.sh"
wine_env win32 "$build/wine-bench-prefix"
export KESTRUNE_STANDIN="$build/windows/standin.exe"
export KESTRUNE_OCAML="$ocaml_dir/bin/ocaml.exe"
bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX"
trap wine_cleanup EXIT
start_xvfb 500 599
wine_start

# This prefix's server, for its idle CPU: the one whose environment names the prefix.
for dir in /proc/[0-9]*; do
  case "$(cat "$dir/comm" 2>/dev/null)" in wineserver*) ;; *) continue ;; esac
  # A process may end during the scan: its files vanish, quietly.
  if { tr '\0' '\n' <"$dir/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
    export KESTRUNE_WINESERVER_PID=${dir#/proc/}
  fi
done

echo "Kestrune benches, OCaml 4.13.1 under $(wine --version), $(date -u +%Y-%m-%d)"
if [ ${#visible[@]} -gt 0 ]; then
  echo
  echo "What the user sees: the visible window, driven from another process"
  echo
  echo "| figure | Kestrune | references, same run | goal |"
  echo "| --- | --- | --- | --- |"
  for phase in "${visible[@]}"; do
    wine "$build/windows/visible_bench.exe" "${phase/--visible-/--}" | tr -d '\r' | grep '^|' ||
      echo "| $phase | failed | | |"
  done
fi
if [ ${#phases[@]} -gt 0 ]; then
  echo
  echo "The hidden window, timed from inside its process"
  echo
  echo "| figure | Kestrune | bare pipe | goal |"
  echo "| --- | --- | --- | --- |"
  for phase in "${phases[@]}"; do
    wine "$build/windows/session_bench.exe" "$phase" | tr -d '\r' | grep '^|' ||
      echo "| $phase | failed | | |"
  done
fi

if [ $colour = 1 ]; then
  echo
  echo "What colouring costs: the same build with colouring on and off, side by side"
  echo
  echo "| figure | colouring on | colouring off | on / off |"
  echo "| --- | --- | --- | --- |"
  wine "$build/windows/colour_bench.exe" | tr -d '\r' | grep '^|' || echo "| colour | failed | | |"
fi

if [ "$parts" = 1 ]; then
  echo
  echo "One change of the control, visible (change_cost_bench)"
  echo
  wine "$build/windows/change_cost_bench.exe" | tr -d '\r'
  # The older benches print as they go; one that fails says so and the others still run.
  wine "$build/windows/console_bench.exe" || echo "console_bench failed"
  for bench in phrase_bench input_bench editor_bench; do
    wine "$build/windows/$bench.exe" || echo "$bench failed"
  done
fi
