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
. "$(dirname "$0")/root.sh"

version=4.13.1
cache=${KESTRUNE_CACHE:-/var/cache/kestrune}
out=$cache/ocaml-$version-win32
[ -f "$out/.complete" ] && { echo "$out"; exit 0; }

own_dir "$cache"
# One build at a time per machine: a second caller waits, then finds the cache.
exec 9>"$out.lock"
flock 9
[ -f "$out/.complete" ] && { echo "$out"; exit 0; }

work=$out.build
log=$out.log
: >"$log"
on_exit() {
  local rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "build-ocaml-windows: failed (exit $rc); last lines of $log:" >&2
    tail -n 60 "$log" >&2
  fi
}
trap on_exit EXIT
step() { echo "== $*" >>"$log"; }
run() { "$@" >>"$log" 2>&1; }

export DEBIAN_FRONTEND=noninteractive LC_ALL=C

# Tools: a native gcc for the build-time bytecode runner, MinGW-w64 (posix variant) for the
# Windows runtime, dpkg-dev for `apt-get source`.
pkgs=(gcc libc6-dev make dpkg-dev xz-utils gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# Source packages: a deb-src copy of the system's Debian sources.
srclist=/etc/apt/sources.list.d/debian-src.sources
if [ ! -f "$srclist" ]; then
  step "enable deb-src"
  sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    as_root tee "$srclist.tmp" >/dev/null
  as_root mv "$srclist.tmp" "$srclist"
fi
step "apt-get update"
run as_root apt-get update
if [ ${#missing[@]} -gt 0 ]; then
  step "apt-get install ${missing[*]}"
  run as_root apt-get install -y --no-install-recommends "${missing[@]}"
fi

rm -rf "$work" "$out"
mkdir -p "$work"
cd "$work"
step "apt-get source ocaml"
run apt-get source ocaml
[ -d "ocaml-$version" ] || { echo "no ocaml-$version/ from apt-get source" >>"$log"; exit 1; }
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

# Our own minimal flexdll: the runtime only needs dlopen/dlsym-style calls, and the
# toplevel loads no C stub DLLs here, so a thin layer over LoadLibraryEx/GetProcAddress does.
# configure copies the --with-flexdll directory into the tree, so it holds only the header.
flex=$work/flexdll
mkdir -p "$flex"
cat >"$flex/flexdll.h" <<'EOF'
/* Minimal stand-in for flexdll's API, over LoadLibraryEx/GetProcAddress. */
#ifndef FLEXDLL_H
#define FLEXDLL_H
#include <wchar.h>
#define FLEXDLL_RTLD_LOCAL  0x0000
#define FLEXDLL_RTLD_GLOBAL 0x0001
#define FLEXDLL_RTLD_NOEXEC 0x0002
#ifdef __cplusplus
extern "C" {
#endif
void *flexdll_dlopen(const char *file, int mode);
void *flexdll_wdlopen(const wchar_t *file, int mode);
void *flexdll_dlsym(void *handle, const char *name);
void flexdll_dlclose(void *handle);
char *flexdll_dlerror(void);
void flexdll_dump_exports(void *handle);
#ifdef __cplusplus
}
#endif
#endif
EOF
cat >"$work/flexdll.c" <<'EOF'
#include <windows.h>
#include <stdio.h>
#include "flexdll.h"

static char last_error[512];

static void set_error(const char *what)
{
  DWORD code = GetLastError();
  int n = snprintf(last_error, sizeof last_error, "%s: ", what);
  if (n < 0 || n >= (int) sizeof last_error) n = 0;
  if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, code,
                      0, last_error + n, sizeof last_error - n, NULL))
    snprintf(last_error + n, sizeof last_error - n, "error %lu", (unsigned long) code);
}

void *flexdll_wdlopen(const wchar_t *file, int mode)
{
  HMODULE h;
  if (file == NULL) return GetModuleHandleW(NULL);
  h = LoadLibraryExW(file, NULL, (mode & FLEXDLL_RTLD_NOEXEC) ? DONT_RESOLVE_DLL_REFERENCES : 0);
  if (h == NULL) set_error("LoadLibraryEx");
  return h;
}

void *flexdll_dlopen(const char *file, int mode)
{
  HMODULE h;
  if (file == NULL) return GetModuleHandleW(NULL);
  h = LoadLibraryExA(file, NULL, (mode & FLEXDLL_RTLD_NOEXEC) ? DONT_RESOLVE_DLL_REFERENCES : 0);
  if (h == NULL) set_error("LoadLibraryEx");
  return h;
}

void *flexdll_dlsym(void *handle, const char *name)
{
  FARPROC p;
  if (handle == NULL) return NULL;
  p = GetProcAddress((HMODULE) handle, name);
  if (p == NULL) set_error(name);
  return (void *) p;
}

void flexdll_dlclose(void *handle)
{
  if (handle != NULL && handle != (void *) GetModuleHandleW(NULL)) FreeLibrary((HMODULE) handle);
}

char *flexdll_dlerror(void)
{
  return last_error[0] ? last_error : NULL;
}

void flexdll_dump_exports(void *handle)
{
  (void) handle;
}
EOF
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
cp stdlib/*.cmi stdlib/stdlib.cma stdlib/std_exit.cmo "$stage/lib/"
cd "$cache"
mv "$stage" "$out"
rm -rf "$work"
touch "$out/.complete"
echo "$out"
