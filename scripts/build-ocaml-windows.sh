#!/usr/bin/env bash
# Builds a genuine 32-bit Windows OCaml toplevel, bin/ocaml.exe with its stdlib in lib/,
# from Debian's own ocaml source package, cross-compiled with MinGW-w64. Kestrune's tests
# run it under Wine over pipes (OCAMLLIB=<dir>\lib).
# The result is cached per machine, keyed on the OCaml version; a second run returns at once.
# Prints the output directory as the last line of stdout; build output goes to a log file,
# whose tail is printed only on failure.
# $(...) in single quotes below are make variables, expanded by make.
# shellcheck disable=SC2016
set -euo pipefail
. "$(dirname "$0")/ocaml-build.sh"

version=4.13.1
# The standard library's interfaces (.mli) stand beside its compiled ones, as in a real
# install (Kestrune reads their doc comments); a cache built before they were installed gets
# them from the source package, without a new build.
ocaml_build_start ocaml-$version-win32 lib/list.mli

# Tools: a native gcc for the build-time bytecode runner, MinGW-w64 (posix variant) for the
# Windows runtime, dpkg-dev for `apt-get source`.
pkgs=(gcc libc6-dev make dpkg-dev xz-utils gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev)
source_build_prepare "${pkgs[@]}"
step "apt-get source ocaml"
run apt-get source ocaml
[ -d "ocaml-$version" ] || { echo "no ocaml-$version/ from apt-get source" >>"$log"; exit 1; }
if [ -n "$topup" ]; then
  step "top up: the standard library's interfaces"
  cp "ocaml-$version"/stdlib/*.mli "$out/lib/"
  ocaml_topup_finish
  exit 0
fi
mv "ocaml-$version" src
cp -a src linux
mv src win

cc=i686-w64-mingw32-gcc-posix
common=(--disable-native-compiler --disable-ocamldoc --disable-ocamltest --disable-debugger
        --disable-systhreads --disable-unix-lib --disable-str-lib --disable-bigarray-lib
        --disable-stdlib-manpages --disable-debug-runtime --disable-instrumented-runtime)
jobs=$(nproc)

# Linux copy: only the bytecode interpreter, which runs every bytecode tool of the build.
step "linux: configure + ocamlrun"
(cd linux && run ./configure "${common[@]}" CC=gcc && run make -j"$jobs" -C runtime ocamlrun)

# configure copies the --with-flexdll directory into the tree, so it holds only the header.
flex=$work/flexdll
write_flexdll "$flex" "$work/flexdll.c"
step "flexdll.o"
run "$cc" -O2 -I "$flex" -c -o "$work/flexdll.o" "$work/flexdll.c"

# Windows copy. With --with-flexdll pointing at our header, configure skips flexlink.
step "win: configure"
(cd win && run ./configure "${common[@]}" --build=x86_64-pc-linux-gnu --host=i686-w64-mingw32 \
   --prefix=C:/OCaml --libdir=C:/OCaml/lib --with-flexdll="$flex" CC="$cc")

# Every make: bytecode tools run on the Linux ocamlrun (copied to boot/ocamlrun.exe), sak
# (a build-time helper) is built for Linux, executables are linked by gcc instead of flexlink,
# and the flexdll bootstrap is off.
mk=(make -j"$jobs"
    'NEW_OCAMLRUN=$(ROOTDIR)/boot/ocamlrun.exe'
    BOOTSTRAPPING_FLEXDLL=false
    SAK_CC=gcc 'SAK_CFLAGS=-O2' 'SAK_LINK=gcc -o $(1) $(2)'
    "MKEXE=$cc -municode -static-libgcc -Wl,--stack,16777216 $work/flexdll.o")

cp linux/runtime/ocamlrun win/boot/ocamlrun.exe
cd win
step "win: sak + build_config.h"
run "${mk[@]}" -C runtime sak.exe
# sak built for Linux would write a narrow string; the Windows runtime wants a wide one.
cat >runtime/build_config.h <<'EOF'
/* Written by scripts/build-ocaml-windows.sh */
#define OCAML_STDLIB_DIR L"C:/OCaml/lib"
#define HOST "i686-w64-mingw32"
EOF
step "win: runtime"
run "${mk[@]}" -C runtime ocamlrun.exe libcamlrun.a primitives
step "win: boot stdlib"
run "${mk[@]}" -C stdlib 'CAMLC=$(BOOT_OCAMLC) -use-prims ../runtime/primitives' all
cp stdlib/stdlib.cma stdlib/std_exit.cmo stdlib/*.cmi stdlib/camlheader boot/
ln -sf ../runtime/libcamlrun.a boot/libcamlrun.a
step "win: ocamlc"
run "${mk[@]}" ocamlc
step "win: library"
run "${mk[@]}" library
step "win: ocaml"
run "${mk[@]}" ocaml
step "win: stripdebug"
run "${mk[@]}" -C tools stripdebug.exe

# ocaml.exe = the Windows runtime followed by the toplevel's bytecode without its launcher
# stub and debug info; the runtime finds the bytecode trailer at the end of its own file.
step "assemble"
run ../linux/runtime/ocamlrun tools/stripdebug.exe ocaml.exe ocaml.bytecode
stage=$out.tmp
rm -rf "$stage"
mkdir -p "$stage/bin" "$stage/lib"
run i686-w64-mingw32-strip -o ocamlrun.stripped.exe runtime/ocamlrun.exe
cat ocamlrun.stripped.exe ocaml.bytecode >"$stage/bin/ocaml.exe"
chmod 755 "$stage/bin/ocaml.exe"
cp stdlib/*.cmi stdlib/*.mli stdlib/stdlib.cma stdlib/std_exit.cmo "$stage/lib/"
for cmti in stdlib/*.cmti; do if [ -e "$cmti" ]; then cp "$cmti" "$stage/lib/"; fi; done
ocaml_build_finish "$stage"
