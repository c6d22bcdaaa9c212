#!/usr/bin/env bash
# Installs what building, running and testing Kestrune needs on a Debian 12 machine:
# the i686 MinGW-w64 cross compiler, 32-bit and 64-bit Wine, Xvfb, CMake, GoogleTest and the
# tools that build the two Windows OCaml toplevels (4.13.1 from Debian's own OCaml source
# package, 5.3.0 from the npm registry's `ocaml` package with the x86_64 MinGW-w64 compiler),
# clang with libFuzzer for the fuzz programs, and clang-format-14 for the format check, NSIS for the installer,
# DejaVu's monospaced face for the console's "Courier New" under Wine, and Debian's OCaml 4.13.1
# compiler, which builds the small library the tests of the assistant load (its bytecode is the
# Windows 4.13.1 toplevel's), pandoc, which makes the user's guide the release carries, and
# python3, which reads the soak command's results.
set -euo pipefail
. "$(dirname "$0")/root.sh"

need=(wine wine32:i386 wine64 g++-mingw-w64-i686 gcc-mingw-w64-i686 binutils-mingw-w64-i686
      xvfb xdotool x11-apps x11-utils x11-xserver-utils imagemagick fonts-wine fonts-dejavu-core cmake make g++ googletest libgtest-dev
      dpkg-dev clang-format-14 gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
      clang-14 libfuzzer-14-dev nsis unzip ocaml-nox pandoc python3)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Any npm will do to fetch the OCaml 5.3.0 sources; Debian's when there is none.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
fi
as_root apt-get update -q
as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
