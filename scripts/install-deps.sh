#!/usr/bin/env bash
# Installs what building, running and testing Kestrune needs on a Debian 12 machine:
# the i686 MinGW-w64 cross compiler, 32-bit Wine, Xvfb, CMake, GoogleTest and the tools
# that build the Windows OCaml toplevel from Debian's own OCaml source package, and clang with
# libFuzzer for the fuzz programs.
set -euo pipefail

need=(wine wine32:i386 g++-mingw-w64-i686 gcc-mingw-w64-i686 binutils-mingw-w64-i686
      xvfb xdotool x11-apps x11-utils imagemagick fonts-wine cmake make g++ googletest libgtest-dev
      dpkg-dev clang-format clang-14 libfuzzer-14-dev)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
