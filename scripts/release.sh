#!/usr/bin/env bash
# Builds the release and tries it as a user would: the Windows build (as scripts/test.sh
# configures it), `cpack` for the zip and the installer, then under Wine, in a throwaway
# prefix of its own (build/wine-release-prefix) on an Xvfb of its own: a silent install,
# its files, Start-menu shortcut and registry entries, the INSTALLED program started with a
# .ml file as "Open with" starts it, up to its prompt and an answer, its Help > User's guide
# handed to the program for .html files (a stand-in that notes what it was asked to open),
# quit (the "Open with" entries of .mli and .mll are checked beside the .ml one); then a silent
# uninstall, after which nothing the installer wrote may be left while the user's settings
# and history stay; then install again and uninstall through the windows, saying Yes to
# removing the settings and the history, which must go too. Exits non-zero with a message on
# the first failure. Its Xvfb takes a free display of KESTRUNE_RELEASE_DISPLAYS
# ("FIRST LAST", 400 to 499 by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUNE_BUILD:-$root/build}
jobs=$(nproc)
started=$(date +%s)

bash "$root/scripts/install-deps.sh"
ocaml_dir=$(bash "$root/scripts/build-ocaml-windows.sh" | tail -n 1)
scintilla_dir=$(bash "$root/scripts/build-scintilla-windows.sh" | tail -n 1)

echo "== Windows build and packages"
(cd "$root" && cmake --preset windows -B "$build/windows" -DKESTRUNE_SCINTILLA="$scintilla_dir" \
  -DKESTRUNE_OCAML="$ocaml_dir/bin/ocaml.exe" -DKESTRUNE_OCAML_VERSION=4.13.1 >/dev/null)
cmake --build "$build/windows" -j"$jobs"
rm -f "$build/windows"/kestrune-*-win32.zip "$build/windows"/kestrune-*-win32.exe
(cd "$build/windows" && cpack >/dev/null)

fail() {
  echo "release: FAILED: $1" >&2
  exit 1
}
zip=$(ls "$build/windows"/kestrune-*-win32.zip 2>/dev/null | head -n 1)
installer=${zip%.zip}.exe
[ -f "$zip" ] || fail "cpack made no kestrune-<version>-win32.zip"
[ -f "$installer" ] || fail "cpack made no installer beside $(basename "$zip")"
version=$(basename "$zip" -win32.zip)
version=${version#kestrune-}
listing=$(unzip -Z1 "$zip")
guide=$build/windows/guide/guide.html
[ -f "$guide" ] || fail "the build made no user's guide $guide (is pandoc installed?)"
# One page that needs nothing beside it: every picture or script it names is inside it.
if grep -o ' src="[^"]*"' "$guide" | grep -qv ' src="data:'; then
  fail "guide.html names files outside it: $(grep -o ' src="[^"]*"' "$guide" | grep -v 'data:' | head -n 3)"
fi
for name in kestrune.exe README.md guide.html Scintilla-License.txt; do
  grep -qx "kestrune-$version-win32/$name" <<<"$listing" || fail "the zip lacks $name"
done
ls -l "$zip" "$installer"

echo "== install, run and uninstall under Wine"
. "$root/scripts/wine-env.sh"
wine_env win32 "$build/wine-release-prefix"
# No menu entries on the host's desktop for the shortcut the installer makes.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX" win32
read -r display_first display_last <<<"${KESTRUNE_RELEASE_DISPLAYS:-400 499}"
start_xvfb "$display_first" "$display_last" 1024x768x24 # always a screen of its own
program_pid=
cleanup() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
  wine_cleanup
}
trap cleanup EXIT
# Everything started in this prefix has ended (Wine's own processes a few seconds later).
settle() { timeout 120 wineserver -w || fail "Wine processes still run after $1"; }

poll() { # poll SECONDS COMMAND...: until COMMAND succeeds
  local tries=$(($1 * 5))
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
# reg_value KEY [NAME]: the value's data as `reg query` shows it (the key's default value
# without NAME); fails when missing.
reg_value() {
  local out
  if [ $# -gt 1 ]; then
    out=$(wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r') || return 1
  else
    out=$(wine reg query "$1" /ve 2>/dev/null | tr -d '\r') || return 1
  fi
  grep -q "REG_" <<<"$out" || return 1
  sed -n 's/^ .*    REG_[A-Z_]*    //p' <<<"$out" | head -n 1
}
reg_key() { wine reg query "$1" >/dev/null 2>&1; }

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrune'
app_key='HKLM\Software\Classes\Applications\kestrune.exe'
classes_key='HKLM\Software\Classes'
types=(.ml .mli .mll) # the types "Open with" offers Kestrune for
settings_key='HKCU\Software\Objective Caml'
dir=$WINEPREFIX/drive_c/Program\ Files/Kestrune
dir_win='C:\Program Files\Kestrune'
shortcut=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Kestrune.lnk

wine cmd /c exit >/dev/null 2>&1 </dev/null
declare -A type_before # the types' own keys that were there before the install
for type in "${types[@]}"; do
  type_before[$type]=0
  reg_key "$classes_key\\$type" && type_before[$type]=1
done

wine "$installer" /S >/dev/null 2>&1 </dev/null || fail "the silent install failed"
settle "the install"
for name in kestrune.exe README.md guide.html Scintilla-License.txt Uninstall.exe; do
  [ -f "$dir/$name" ] || fail "no $name in $dir_win after the install"
done
cmp -s "$dir/README.md" "$root/README.md" || fail "the installed README.md is not the README"
cmp -s "$dir/guide.html" "$guide" || fail "the installed guide.html is not the build's guide"
[ -f "$shortcut" ] || fail "no Start-menu shortcut Kestrune.lnk"
command=$(reg_value "$app_key\\shell\\open\\command") || fail "no Open with command"
[ "$command" = "\"$dir_win\\kestrune.exe\" \"%1\"" ] ||
  fail "the Open with command is [$command]"
for type in "${types[@]}"; do
  reg_key "$classes_key\\$type\\OpenWithList\\kestrune.exe" || fail "$type files do not list Kestrune"
  reg_value "$app_key\\SupportedTypes" "$type" >/dev/null || fail "no $type among the supported types"
done
[ "$(reg_value "$uninstall_key" UninstallString)" = "\"$dir_win\\Uninstall.exe\"" ] ||
  fail "no uninstaller registered in Add/Remove Programs"
[ "$(reg_value "$uninstall_key" DisplayVersion)" = "$version" ] ||
  fail "Add/Remove Programs does not show version $version"
echo "installed: the files, the shortcut and the registry entries are there"

# The installed program, started as "Open with" starts it on a file.
wine reg add "$settings_key" /v InterpreterPath /t REG_SZ \
  /d "$(winepath -w "$ocaml_dir/bin/ocaml.exe")" /f >/dev/null 2>&1
given=$build/release-given.ml
printf 'let release_answer = 6 * 7;;\n' >"$given"
(cd "$dir" && wine "$dir_win\\kestrune.exe" "$(winepath -w "$given")" >/dev/null 2>&1 </dev/null) &
program_pid=$!
probe=$build/windows/probe.exe
wine "$probe" wait-prompt 60000 >/dev/null 2>&1 </dev/null || fail "the installed program showed no prompt"
wine "$probe" wait 'val release_answer : int = 42' 60000 >/dev/null 2>&1 </dev/null ||
  fail "the installed program did not load the file given on its command line"
# Only a mapped window can take the focus: a window is found by its name before it is shown.
frame_shown() { xdotool search --onlyvisible --name "^Kestrune $version" >/dev/null 2>&1; }
poll 30 frame_shown || fail "no frame window whose title starts \"Kestrune $version\""
frame=$(xdotool search --onlyvisible --name "^Kestrune $version" | head -n 1)
xdotool windowfocus --sync "$frame"
xdotool mousemove --window "$frame" 300 200 click 1
xdotool type --delay 30 '1 + 2;;'
xdotool key Return
wine "$probe" wait '- : int = 3' 60000 >/dev/null 2>&1 </dev/null || fail "the installed program did not answer"
# Help > User's guide, by its keys, asks the system to open the guide beside the program: the
# program the prefix has for .html files is a stand-in that writes down its argument.
opened=$build/release-guide-opened.txt
rm -f "$opened"
wine reg add "$classes_key\.html" /ve /d KestruneReleasePage /f >/dev/null 2>&1
wine reg add "$classes_key\KestruneReleasePage\shell\open\command" /ve \
  /d "C:\windows\system32\cmd.exe /c echo %1>\"$(winepath -w "$opened")\"" /f >/dev/null 2>&1
xdotool key alt+h u
poll 30 test -s "$opened" || fail "Help > User's guide asked the system to open nothing"
[ "$(tr -d '\r\n' <"$opened" | sed 's/ *$//')" = "$dir_win\guide.html" ] ||
  fail "Help > User's guide asked to open [$(tr -d '\r\n' <"$opened")], not $dir_win\guide.html"
echo "guide: Help > User's guide asked the system to open $dir_win\guide.html"
# Back into the console, as a user comes back from the browser.
xdotool windowfocus --sync "$frame"
xdotool mousemove --window "$frame" 300 200 click 1
# Quit as a user does: close the transcript and say Yes.
question_shown() { xdotool search --name '^Ocaml$' >/dev/null 2>&1; }
xdotool key ctrl+F4
poll 30 question_shown || fail "closing the transcript did not ask"
xdotool key y
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
poll 60 program_ended || fail "the installed program still runs after Yes"
program_pid=
settle "quitting the program"
history=$(find "$WINEPREFIX/drive_c/users" -path '*/Kestrune/history.ml' | head -n 1)
[ -n "$history" ] || fail "the program kept no history"
echo "ran: the installed program loaded the file, answered and quit"

wine "$dir_win\\Uninstall.exe" /S >/dev/null 2>&1 </dev/null || fail "the silent uninstall failed"
# The uninstaller runs from a copy of itself: wait for that copy too.
settle "the uninstall"
[ ! -e "$dir" ] || fail "left in $dir_win: $(ls -A "$dir" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is left"
for key in "$uninstall_key" "$app_key"; do
  reg_key "$key" && fail "the registry key $key is left"
done
for type in "${types[@]}"; do
  key=$classes_key\\$type
  reg_key "$key\\OpenWithList\\kestrune.exe" && fail "the registry key $key\\OpenWithList\\kestrune.exe is left"
  [ "${type_before[$type]}" = 1 ] || ! reg_key "$key" || fail "the registry key $key is left"
done
reg_value "$settings_key" InterpreterPath >/dev/null || fail "the user's settings went with the program"
[ -f "$history" ] || fail "the user's history went with the program"
echo "uninstalled: nothing of the install is left; the user's settings and history stay"

# Once more, uninstalling as a user does, who says Yes to removing the settings too.
wine "$installer" /S >/dev/null 2>&1 </dev/null || fail "the second silent install failed"
settle "the second install"
wine "$dir_win\\Uninstall.exe" >/dev/null 2>&1 </dev/null &
uninstall_windows() { xdotool search --onlyvisible --name "^Kestrune $version Uninstall" 2>/dev/null; }
windows_shown() { [ "$(uninstall_windows | wc -l)" -ge "$1" ]; }
poll 30 windows_shown 1 || fail "the uninstaller showed no window"
main=$(uninstall_windows | head -n 1)
xdotool windowfocus --sync "$main"
xdotool key Return # the confirmation page's Uninstall
poll 30 windows_shown 2 || fail "the uninstaller did not ask about the settings"
question=$(uninstall_windows | grep -vx "$main" | head -n 1)
xdotool windowfocus --sync "$question"
xdotool key y
settings_gone() { ! reg_value "$settings_key" InterpreterPath >/dev/null; }
poll 30 settings_gone || fail "Yes kept the user's settings"
sleep 1
xdotool windowfocus --sync "$main"
xdotool key Return # Close, on the finished page
settle "the uninstall that removes the settings"
[ ! -e "$history" ] || fail "Yes kept the user's history"
[ ! -e "$(dirname "$history")" ] || fail "Yes kept the history's folder"
[ ! -e "$dir" ] || fail "left in $dir_win after the second uninstall"
echo "asked: Yes to the uninstaller's question removed the settings and the history too"
echo "release: $(basename "$zip") and $(basename "$installer") pass the round trip" \
  "($(($(date +%s) - started)) s)"
