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
. "$(dirname "$0")/ocaml-build.sh"

version=5.3.0
# The standard library's interfaces (.mli) stand beside its compiled ones, as in a real
# install (Kestrune reads their doc comments); a cache built before they were installed gets
# them from the npm package, without a new build.
ocaml_build_start ocaml-$version-win64 lib/ocaml/list.mli

# Tools: a native gcc for the build-time bytecode runner, MinGW-w64 x86_64 (posix variant,
# for winpthreads) for the Windows runtime; npm fetches the source tree.
pkgs=(gcc libc6-dev make xz-utils gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
      mingw-w64-x86-64-dev)
packages_missing "${pkgs[@]}"
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  step "apt-get install ${missing[*]}"
  run as_root apt-get update
  run as_root apt-get install -y --no-install-recommends "${missing[@]}"
fi

rm -rf "$work"
[ -n "$topup" ] || rm -rf "$out"
mkdir -p "$work"
cd "$work"
step "npm pack ocaml@$version"
run npm pack --silent "ocaml@$version"
if [ -n "$topup" ]; then
  step "top up: the standard library's interfaces"
  run tar xzf "ocaml-$version.tgz" --wildcards 'package/stdlib/*.mli'
  cp package/stdlib/*.mli "$out/lib/ocaml/"
  ocaml_topup_finish
  exit 0
fi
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
write_flexdll "$flex" "$flex/flexdll.c"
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
cp stdlib/*.cmi stdlib/*.mli stdlib/stdlib.cma stdlib/std_exit.cmo "$stage/lib/ocaml/"
for cmti in stdlib/*.cmti; do if [ -e "$cmti" ]; then cp "$cmti" "$stage/lib/ocaml/"; fi; done
ocaml_build_finish "$stage"
