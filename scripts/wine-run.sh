#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix that the caller prepared (WINEPREFIX).
# CTest uses it as the emulator for the cross-built test programs. The toplevel under test
# is KESTRUNE_OCAML (with KESTRUNE_OCAML_VERSION) when set, else the build's default.
: "${WINEPREFIX:?WINEPREFIX must name a prefix made by scripts/wine-prefix.sh}"
export KESTRUNE_OCAML=${KESTRUNE_OCAML:-${KESTRUNE_OCAML_DEFAULT:-}}
export KESTRUNE_OCAML_VERSION=${KESTRUNE_OCAML_VERSION:-${KESTRUNE_OCAML_VERSION_DEFAULT:-}}
export WINEARCH=${WINEARCH:-win32} WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
