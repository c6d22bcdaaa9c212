#!/usr/bin/env bash
# Builds an opam switch, in opam's own layout, for the 32-bit Windows OCaml 4.13.1 toplevel
# with a real findlib: bin/ocaml.exe and the standard library (lib/ocaml) from
# build-ocaml-windows.sh; findlib 1.9.6 from Debian's own findlib source package, its bytecode
# (findlib.cma, findlib_top.cma, the topfind script) compiled with Debian's ocamlc 4.13.1,
# whose bytecode and compiled interfaces are those of the Windows build (the same source,
# the same compiler); the compiler-libs interfaces topfind types against, and dynlink, a
# library of that toplevel with no C stubs (str needs its DLL, which the Windows runtime,
# built without flexdll's symbol table, cannot link), from Debian's ocaml packages; the META
# files findlib writes for the distribution's libraries; .opam-switch/switch-state.
# Paths in findlib.conf and topfind are the switch's own as Wine sees it (drive Z:), so the
# switch is used where it is: a test names it through OPAM_SWITCH_PREFIX or a config file.
# Cached per machine like the toplevels; prints the switch's folder as the last line.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ocaml_dir=$(bash "$here/build-ocaml-windows.sh" | tail -n 1)
. "$here/ocaml-build.sh"

version=4.13.1
findlib_version=1.9.6
# The interfaces (.mli) stand beside the compiled ones, as opam installs them: the standard
# library's, dynlink's and findlib's. A switch made before they were installed gets them from
# the toplevel's cache and findlib's source package, without a new build.
ocaml_build_start opam-switch-$version-findlib lib/findlib/findlib.mli

pkgs=(dpkg-dev make ocaml-nox ocaml-compiler-libs)
packages_missing "${pkgs[@]}"
if [ ${#missing[@]} -gt 0 ]; then
  step "apt-get install ${missing[*]}"
  run as_root apt-get update
  run as_root apt-get install -y --no-install-recommends "${missing[@]}"
fi
[ "$(ocamlc -version)" = "$version" ] || { echo "ocamlc is not $version" >>"$log"; exit 1; }

rm -rf "$work" "$out.tmp"
mkdir -p "$work"
cd "$work"
step "apt-get source findlib"
run apt-get source findlib
src=$work/findlib-$findlib_version
[ -d "$src" ] || { echo "no findlib-$findlib_version/ from apt-get source" >>"$log"; exit 1; }
f=$src/src/findlib

# The interfaces of the switch's libraries, into the switch's lib folder $1.
copy_interfaces() {
  cp "$ocaml_dir"/lib/*.mli "$1/ocaml/"
  cp /usr/lib/ocaml/dynlink.mli "$1/ocaml/"
  cp "$f"/*.mli "$1/findlib/"
}
if [ -n "$topup" ]; then
  step "top up: the interfaces"
  copy_interfaces "$out/lib"
  ocaml_topup_finish
  exit 0
fi

# The switch's lib as the toplevel under Wine names it.
winlib="Z:$(printf '%s' "$out/lib")"
step "configure"
(cd "$src" && run ./configure -bindir "$work/bin" -mandir "$work/man" -sitelib "$winlib" \
   -config "$winlib/findlib.conf" -no-camlp4 -no-custom)
step "make"
(cd "$src" && run make all)

stage=$out.tmp
mkdir -p "$stage/bin" "$stage/lib/ocaml/compiler-libs" "$stage/lib/findlib" "$stage/lib/toplevel" \
  "$stage/lib/stublibs" "$stage/.opam-switch"
cp "$ocaml_dir/bin/ocaml.exe" "$stage/bin/"
cp "$ocaml_dir"/lib/* "$stage/lib/ocaml/"
cp /usr/lib/ocaml/compiler-libs/*.cmi "$stage/lib/ocaml/compiler-libs/"
cp /usr/lib/ocaml/dynlink.cma /usr/lib/ocaml/dynlink.cmi "$stage/lib/ocaml/"
cp "$f/findlib.cma" "$f/findlib_top.cma" "$f"/*.cmi "$f/META" "$stage/lib/findlib/"
copy_interfaces "$stage/lib"
cp "$f/topfind" "$stage/lib/toplevel/topfind"
# The META files of the distribution's libraries, as findlib installs them.
for meta in "$src"/site-lib-src/*/META; do
  name=$(basename "$(dirname "$meta")")
  mkdir -p "$stage/lib/$name"
  cp "$meta" "$stage/lib/$name/META"
done
cat >"$stage/lib/findlib.conf" <<CONF
destdir="$winlib"
path="$winlib"
ldconf="ignore"
ocamlc="ocamlc.opt"
CONF
cat >"$stage/.opam-switch/switch-state" <<STATE
opam-version: "2.0"
compiler: ["ocaml-base-compiler.$version" "ocaml.$version"]
roots: ["ocaml-base-compiler.$version" "ocamlfind.$findlib_version"]
installed: ["base-bigarray.base" "ocaml.$version" "ocaml-base-compiler.$version" "ocaml-config.2" "ocamlfind.$findlib_version"]
STATE
ocaml_build_finish "$stage"
