#!/usr/bin/env bash
# Builds a genuine 64-bit Windows OCaml 5.3.0 toplevel, bin/ocaml.exe with its standard
# library in lib/ocaml (the layout of today's Windows installs), from the compiler's source
# tree as the npm registry's `ocaml` package carries it, cross-compiled with MinGW-w64
# (x86_64), bytecode only. Kestrune's tests run it in a 64-bit Wine prefix over pipes.
# The result is cached per machine, keyed on the OCaml version; a second run returns at once.
# Prints the output directory as the last line of stdout; build output goes to a log file,
# whose tail is printed only on failure.
# $(...) in single quotes below are make variables, expanded by make.
# shellcheck disable=SC2016
set -euo pipefail
. "$(dirname "$0")/root.sh"

version=5.3.0
cache=${KESTRUNE_CACHE:-/var/cache/kestrune}
out=$cache/ocaml-$version-win64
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
    echo "build-ocaml5-windows: failed (exit $rc); last lines of $log:" >&2
    tail -n 60 "$log" >&2
  fi
}
trap on_exit EXIT
step() { echo "== $*" >>"$log"; }
run() { "$@" >>"$log" 2>&1; }

export DEBIAN_FRONTEND=noninteractive LC_ALL=C

# Tools: a native gcc for the build-time bytecode runner, MinGW-w64 x86_64 (posix variant,
# for winpthreads) for the Windows runtime; npm fetches the source tree.
pkgs=(gcc libc6-dev make xz-utils gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
      mingw-w64-x86-64-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  step "apt-get install ${missing[*]}"
  run as_root apt-get update
  run as_root apt-get install -y --no-install-recommends "${missing[@]}"
fi

rm -rf "$work" "$out"
mkdir -p "$work"
cd "$work"
step "npm pack ocaml@$version"
run npm pack --silent "ocaml@$version"
run tar xzf "ocaml-$version.tgz"
[ -f package/VERSION ] || { echo "no compiler source tree in ocaml-$version.tgz" >>"$log"; exit 1; }
mv package src
cp -a src linux
mv src win

cc=x86_64-w64-mingw32-gcc-posix
common=(--disable-native-compiler --disable-ocamldoc --disable-ocamltest --disable-debugger
        --disable-systhreads --disable-unix-lib --disable-str-lib --disable-ocamlobjinfo
        --disable-stdlib-manpages --disable-debug-runtime --disable-instrumented-runtime
        --without-zstd)
jobs=$(nproc)
[ "$jobs" -le 6 ] || jobs=6

# Linux copy: only the bytecode interpreter, which runs every bytecode tool of the build.
step "linux: configure + ocamlrun"
(cd linux && run ./configure "${common[@]}" CC=gcc && run make -j"$jobs" runtime/ocamlrun)

# Stand-ins that configure insists on. flexlink: only linking executables is needed (no C
# stub DLLs are built), which plain gcc does once the flexlink-only options are dropped;
# `-where` names the directory of our minimal flexdll.h. cygpath: the paths are already
# usable as they are.
tools=$work/tools
flex=$work/flexdll
mkdir -p "$tools" "$flex"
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
cat >"$flex/flexdll.c" <<'EOF'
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
run "$cc" -O2 -I "$flex" -c -o "$flex/flexdll.o" "$flex/flexdll.c"
cat >"$tools/flexlink" <<EOF
#!/usr/bin/env bash
# Executables only: flexlink's options become gcc's; winpthreads and libgcc link statically.
args=()
while [ \$# -gt 0 ]; do
  case \$1 in
    -where) echo "$flex"; exit 0 ;;
    -exe | -merge-manifest) ;;
    -chain) shift ;;
    -stack) args+=("-Wl,--stack,\$2"); shift ;;
    -link) args+=("\$2"); shift ;;
    *) args+=("\$1") ;;
  esac
  shift
done
exec $cc -static "\${args[@]}" "$flex/flexdll.o"
EOF
cat >"$tools/cygpath" <<'EOF'
#!/usr/bin/env bash
# The last argument is the path; it is used as it is.
for last in "$@"; do :; done
printf '%s\n' "$last"
EOF
chmod 755 "$tools/flexlink" "$tools/cygpath"
export PATH=$tools:$PATH

step "win: configure"
(cd win && run ./configure "${common[@]}" --build=x86_64-pc-linux-gnu --host=x86_64-w64-mingw32 \
   --prefix=C:/OCaml --libdir=C:/OCaml/lib/ocaml CC="$cc")

# Every make: bytecode tools run on the Linux ocamlrun, and sak (a build-time helper) is
# built for Linux.
linux_run=$work/linux/runtime/ocamlrun
mk=(make -j"$jobs"
    "NEW_OCAMLRUN=$linux_run" "OCAMLRUN=$linux_run"
    SAK_CC=gcc 'SAK_CFLAGS=-O2' 'SAK_LINK=gcc -o $(1) $(2)')

cd win
# sak built for Linux would write a narrow string; the Windows runtime wants a wide one.
cat >runtime/build_config.h <<'EOF'
/* Written by scripts/build-ocaml5-windows.sh */
#define OCAML_STDLIB_DIR L"C:/OCaml/lib/ocaml"
#define HOST "x86_64-w64-mingw32"
EOF
touch runtime/build_config.h
step "win: runtime"
run "${mk[@]}" runtime/ocamlrun.exe runtime/libcamlrun.a runtime/primitives
cp "$linux_run" boot/ocamlrun.exe
touch boot/ocamlrun.exe
step "win: coldstart"
run "${mk[@]}" coldstart
step "win: ocamlc"
run "${mk[@]}" ocamlc
step "win: library"
run "${mk[@]}" library
step "win: ocaml"
run "${mk[@]}" ocaml.exe
step "win: stripdebug"
run "${mk[@]}" tools/stripdebug.exe

# ocaml.exe = the Windows runtime followed by the toplevel's bytecode without its launcher
# header and debug information; the CRCS section stays, which the toplevel needs to load
# the standard library's compiled interfaces consistently.
step "assemble"
run "$linux_run" tools/stripdebug.exe -remove-header -remove-debug -keep-dynlink ocaml.exe ocaml.bytecode
stage=$out.tmp
rm -rf "$stage"
mkdir -p "$stage/bin" "$stage/lib/ocaml"
run x86_64-w64-mingw32-strip -o ocamlrun.stripped.exe runtime/ocamlrun.exe
cat ocamlrun.stripped.exe ocaml.bytecode >"$stage/bin/ocaml.exe"
chmod 755 "$stage/bin/ocaml.exe"
cp stdlib/*.cmi stdlib/stdlib.cma stdlib/std_exit.cmo "$stage/lib/ocaml/"
cd "$cache"
mv "$stage" "$out"
rm -rf "$work"
touch "$out/.complete"
echo "$out"
