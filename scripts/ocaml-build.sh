# Sourced by the two builds of a Windows OCaml toplevel (build-ocaml-windows.sh for 4.13.1,
# build-ocaml5-windows.sh for 5.3.0): the per-machine cache and its lock, the build log, the
# package check and the minimal flexdll both builds link their runtime with.
#   ocaml_build_start DIRNAME [MARK]  the result goes to $cache/DIRNAME ($out); prints it and
#                              exits when the cache already holds it; else takes the machine's
#                              lock and sets $work and $log, whose tail is printed on a failure.
#                              MARK is a file of the result (relative to $out) that caches made
#                              by an earlier version of the script lack: such a cache is not
#                              built again but topped up, with $topup set to 1
#   ocaml_topup_finish         ends a top-up: drops $work and prints $out
#   step TEXT, run COMMAND...  a heading in the log; a command whose output goes to the log
#   packages_missing PKG...    sets $missing to the packages that are not installed
#   write_flexdll DIR C_FILE   writes DIR/flexdll.h and C_FILE, the API over LoadLibraryEx
#   ocaml_build_finish STAGE   moves STAGE to $out, marks it complete and prints it
#   enable_deb_src             a deb-src copy of the system's Debian sources, for apt-get source
#   source_build_prepare PKG...  installs the packages missing of PKG, with deb-src enabled for
#                              apt-get source, then makes $work anew and enters it ($out is
#                              removed too, unless it is being topped up)
. "$(dirname "${BASH_SOURCE[0]}")/root.sh"

export DEBIAN_FRONTEND=noninteractive LC_ALL=C
cache=${KESTRUNE_CACHE:-/var/cache/kestrune}

ocaml_build_start() {
  out=$cache/$1
  mark=${2:-}
  ocaml_build_done && { echo "$out"; exit 0; }

  own_dir "$cache"
  # One build at a time per machine: a second caller waits, then finds the cache.
  exec 9>"$out.lock"
  flock 9
  ocaml_build_done && { echo "$out"; exit 0; }

  work=$out.build
  log=$out.log
  topup=
  [ -f "$out/.complete" ] && topup=1
  : >"$log"
  trap ocaml_build_on_exit EXIT
}

# Whether $out is complete and, when there is a $mark, holds it.
ocaml_build_done() {
  [ -f "$out/.complete" ] && { [ -z "$mark" ] || [ -e "$out/$mark" ]; }
}

ocaml_topup_finish() {
  cd "$cache"
  rm -rf "$work"
  echo "$out"
}

ocaml_build_on_exit() {
  local rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "$(basename "$0" .sh): failed (exit $rc); last lines of $log:" >&2
    tail -n 60 "$log" >&2
  fi
}

step() { echo "== $*" >>"$log"; }
run() { "$@" >>"$log" 2>&1; }

packages_missing() {
  local p
  missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
}

# Our own minimal flexdll: the runtime only needs dlopen/dlsym-style calls, and the toplevel
# loads no C stub DLLs here, so a thin layer over LoadLibraryEx/GetProcAddress does.
write_flexdll() {
  mkdir -p "$1"
  cat >"$1/flexdll.h" <<'EOF'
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
  cat >"$2" <<'EOF'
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
}

enable_deb_src() {
  local srclist=/etc/apt/sources.list.d/debian-src.sources
  [ -f "$srclist" ] && return 0
  step "enable deb-src"
  sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    as_root tee "$srclist.tmp" >/dev/null
  as_root mv "$srclist.tmp" "$srclist"
}

source_build_prepare() {
  packages_missing "$@"
  enable_deb_src
  step "apt-get update"
  run as_root apt-get update
  if [ ${#missing[@]} -gt 0 ]; then
    step "apt-get install ${missing[*]}"
    run as_root apt-get install -y --no-install-recommends "${missing[@]}"
  fi
  rm -rf "$work"
  [ -n "$topup" ] || rm -rf "$out"
  mkdir -p "$work"
  cd "$work"
}

ocaml_build_finish() {
  cd "$cache"
  mv "$1" "$out"
  rm -rf "$work"
  touch "$out/.complete"
  echo "$out"
}
