#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix that the caller prepared (WINEPREFIX).
# CTest uses it as the emulator for the cross-built test programs, which have the paths they
# need built in (the environment's KESTRUNE_OCAML and KESTRUNE_OCAML_VERSION override them).
: "${WINEPREFIX:?WINEPREFIX must name a prefix made by scripts/wine-prefix.sh}"
. "$(dirname "$0")/wine-env.sh"
wine_env "${WINEARCH:-win32}" "$WINEPREFIX"
exec wine "$@"
