#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix that the caller prepared (WINEPREFIX).
# CTest uses it as the emulator for the cross-built test programs.
: "${WINEPREFIX:?WINEPREFIX must name a prefix made by scripts/wine-prefix.sh}"
export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
