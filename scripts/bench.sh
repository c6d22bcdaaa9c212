#!/usr/bin/env bash
# Builds the Windows program and the bench programs, then runs the session bench under Wine,
# on a private Xvfb display when there is no $DISPLAY, in a throwaway prefix, against the real
# OCaml 4.13.1 toplevel, and prints one table of figures. Phases can be named (--enter,
# --flood, --save, --idle, --find); --parts also runs the older benches of the control alone
# (console_bench, phrase_bench, input_bench).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUNE_BUILD:-$root/build}
parts=0
phases=()
for arg in "$@"; do
  case "$arg" in
    --parts) parts=1 ;;
    --enter | --flood | --save | --idle | --find) phases+=("$arg") ;;
  esac
done
[ ${#phases[@]} -gt 0 ] || phases=(--enter --flood --save --idle --find)

bash "$root/scripts/install-deps.sh"
ocaml_dir=$(bash "$root/scripts/build-ocaml-windows.sh" | tail -n 1)
(cd "$root" && cmake --preset windows -B "$build/windows" \
  -DKESTRUNE_OCAML="$ocaml_dir/bin/ocaml.exe" >/dev/null)
cmake --build "$build/windows" -j"$(nproc)" --target session_bench console_bench phrase_bench \
  input_bench standin >/dev/null

. "$root/scripts/wine-env.sh"
wine_env win32 "$build/wine-bench-prefix"
export KESTRUNE_STANDIN="$build/windows/standin.exe"
export KESTRUNE_OCAML="$ocaml_dir/bin/ocaml.exe"
bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX"
wine_display 300 399
trap wine_cleanup EXIT
wine_start

# This prefix's server, for its idle CPU: the one whose environment names the prefix.
for dir in /proc/[0-9]*; do
  case "$(cat "$dir/comm" 2>/dev/null)" in wineserver*) ;; *) continue ;; esac
  # A process may end during the scan: its files vanish, quietly.
  if { tr '\0' '\n' <"$dir/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
    export KESTRUNE_WINESERVER_PID=${dir#/proc/}
  fi
done

echo "Kestrune session bench, OCaml 4.13.1 under $(wine --version), $(date -u +%Y-%m-%d)"
echo
echo "| figure | Kestrune | bare pipe | goal |"
echo "| --- | --- | --- | --- |"
for phase in "${phases[@]}"; do
  wine "$build/windows/session_bench.exe" "$phase" | tr -d '\r' | grep '^|' ||
    echo "| $phase | failed | | |"
done

if [ "$parts" = 1 ]; then
  wine "$build/windows/console_bench.exe"
  wine "$build/windows/phrase_bench.exe"
  wine "$build/windows/input_bench.exe"
fi
