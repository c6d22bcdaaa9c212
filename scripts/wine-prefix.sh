#!/usr/bin/env bash
# Makes a throwaway Wine prefix at $1 (32-bit, or 64-bit with `win64` as $2, where the 32-bit
# program runs under WoW64 beside a 64-bit toplevel), ready for Kestrune and its tests:
# Wine's fonts copied in, with DejaVu Sans Mono standing in for "Courier New" (the console's
# face, which Wine lacks; DejaVu has Greek and Cyrillic), window management off (so Xvfb
# without a window manager behaves), and the x11 driver with the null driver as fallback when
# there is no display. A template is built once per machine and copied, which takes a fraction
# of a second instead of ten; its name carries the set-up's version, so a changed set-up makes
# a new one.
set -euo pipefail
dest=${1:?usage: wine-prefix.sh DIR [win32|win64]}
arch=${2:-win32}
cache=${KESTRUNE_CACHE:-/var/cache/kestrune}
template=$cache/wine-prefix-template-v2
[ "$arch" = win32 ] || template=$template-$arch
here=$(dirname "$0")
. "$here/wine-env.sh"
. "$here/root.sh"

if [ ! -f "$template/.kestrune-ready" ]; then
  own_dir "$cache"
  # One maker per template: a second caller waits, then copies the finished one.
  exec 8>"$template.lock"
  flock 8
fi
if [ ! -f "$template/.kestrune-ready" ]; then
  rm -rf "$template.tmp"
  wine_env "$arch" "$template.tmp"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  mkdir -p "$template.tmp/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$template.tmp/drive_c/windows/Fonts/" 2>/dev/null || true
  cp /usr/share/fonts/truetype/dejavu/DejaVuSansMono*.ttf "$template.tmp/drive_c/windows/Fonts/"
  cat > "$template.tmp/kestrune.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Drivers]
"Graphics"="x11,null"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Courier New"="DejaVu Sans Mono"
REG
  wine regedit "$(winepath -w "$template.tmp/kestrune.reg")" >/dev/null 2>&1
  wineserver -w
  touch "$template.tmp/.kestrune-ready"
  rm -rf "$template"
  mv "$template.tmp" "$template"
fi

rm -rf "$dest"
mkdir -p "$(dirname "$dest")"
# Every test has a prefix of its own, so the copy must be cheap: Wine's DLLs, programs, fonts
# and tables (nearly all of the prefix's 600 MB, 1.3 GB in a 64-bit one), which nothing
# writes, are hard links to the template's; the rest (the registry, which Wine replaces by
# renaming anyway, .ini and text files, which a program may rewrite in place) are copies.
# Where the template is on another file system, all are copies.
if cp -al "$template" "$dest" 2>/dev/null; then
  (cd "$template" && find . -type f ! \( -name '*.dll' -o -name '*.exe' -o -name '*.nls' \
    -o -name '*.fon' -o -name '*.ttf' -o -name '*.sys' -o -name '*.drv' -o -name '*.vxd' \
    -o -name '*.ocx' -o -name '*.cpl' -o -name '*.acm' -o -name '*.tlb' \) -print0) |
    while IFS= read -r -d '' file; do
      cp -a --remove-destination "$template/$file" "$dest/$file"
    done
else
  rm -rf "$dest"
  cp -a --reflink=auto "$template" "$dest"
fi
