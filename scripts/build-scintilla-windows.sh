#!/usr/bin/env bash
# Builds Scintilla 5.3.3 and Lexilla 5.2.2 (its lexer library, with the OCaml lexer alone) as
# static libraries for 32-bit Windows, from Debian's `scite` source package, which bundles
# both, with the posix-threads MinGW-w64 g++ (Scintilla uses std::thread and std::mutex).
# The result is cached per machine: include/ (Scintilla's and Lexilla's public headers),
# lib/libscintilla.a, lib/liblexilla.a and License.txt, the licence both share.
# Prints the output directory as the last line of stdout; build output goes to a log file,
# whose tail is printed only on failure.
set -euo pipefail
. "$(dirname "$0")/ocaml-build.sh"

version=5.3.3
ocaml_build_start scintilla-$version-win32

pkgs=(make dpkg-dev xz-utils g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev)
source_build_prepare "${pkgs[@]}"
step "apt-get source scite"
run apt-get source "scite=$version-*" || run apt-get source scite
src=$(find . -maxdepth 1 -type d -name "scite-$version*" | head -n 1)
[ -n "$src" ] && [ -d "$src/scintilla" ] && [ -d "$src/lexilla" ] ||
  { echo "no scite-$version/ with scintilla/ and lexilla/ from apt-get source" >>"$log"; exit 1; }
src=$(cd "$src" && pwd)
sci=$src/scintilla
lex=$src/lexilla

cxx=i686-w64-mingw32-g++-posix
ar=i686-w64-mingw32-ar
flags=(-std=c++17 -O2 -DNDEBUG -I"$sci/include" -I"$sci/src" -I"$lex/include" -I"$lex/lexlib")

# One object per source, the compiles side by side.
compile_all() {
  local dir=$1
  shift
  mkdir -p "$dir"
  printf '%s\n' "$@" | xargs -P "$(nproc)" -I{} sh -c \
    'f={}; o='"$dir"'/$(basename "$f" .cxx).o; exec "$0" "$@" -c "$f" -o "$o"' \
    "$cxx" "${flags[@]}" >>"$log" 2>&1
}

stage=$work/stage
mkdir -p "$stage/include" "$stage/lib"
step "compile scintilla"
compile_all sci "$sci"/src/*.cxx "$sci"/win32/PlatWin.cxx "$sci"/win32/ScintillaWin.cxx \
  "$sci"/win32/HanjaDic.cxx
step "compile lexilla"
compile_all lex "$lex"/lexlib/*.cxx "$lex"/lexers/LexCaml.cxx
run "$ar" rcs "$stage/lib/libscintilla.a" sci/*.o
run "$ar" rcs "$stage/lib/liblexilla.a" lex/*.o
cp "$sci"/include/*.h "$lex"/include/*.h "$stage/include/"
cp "$lex"/lexlib/*.h "$stage/include/"
cp "$sci/License.txt" "$stage/License.txt"
ocaml_build_finish "$stage"
