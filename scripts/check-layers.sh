#!/usr/bin/env bash
# Checks the layering of the sources. Floors from the bottom: ground; finding (locating a
# toplevel and how to start it); interp (running the user's toplevel) beside assistant (the
# hidden toplevel that answers questions about names); appearance; console; input; editor;
# shell. A folder includes only itself, the floors below it, res/resource.h and the configured
# res/version.h; two folders of one floor never include each other. The portable core (every
# source that is not *_win.cpp) includes no Win32 header, neither directly nor through a header
# of the program that does. Prints each offending include and exits non-zero when there is one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

floors=(ground finding "interp assistant" appearance console input editor shell)
# The floor of a folder, -1 for none.
rank() {
  local i room
  for i in "${!floors[@]}"; do
    for room in ${floors[$i]}; do
      if [ "$room" = "$1" ]; then
        echo "$i"
        return
      fi
    done
  done
  echo -1
}

# The program's includes of a file, one "dir/name.h" a line.
project_includes() {
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"
}

sources=$(for dir in ${floors[*]}; do ls "$dir"/*.h "$dir"/*.cpp 2>/dev/null; done)
failed=0

# Upward includes.
for file in $sources; do
  own=$(rank "${file%%/*}")
  for inc in $(project_includes "$file"); do
    case $inc in res/resource.h | res/version.h) continue ;; esac
    theirs=$(rank "${inc%%/*}")
    if [ "$theirs" -lt 0 ] || [ "$theirs" -gt "$own" ]; then
      echo "upward include: $file includes $inc"
      failed=1
    elif [ "$theirs" = "$own" ] && [ "${inc%%/*}" != "${file%%/*}" ]; then
      echo "sideways include: $file includes $inc"
      failed=1
    fi
  done
done

# The Win32 headers of the program: those that include a system header of Win32, and, to a
# fixed point, those that include one of them.
win32='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(windows|commctrl|commdlg|shellapi|winuser|winbase|psapi|io)\.h>'
win_headers=" "
for file in $sources; do
  case $file in *.h) grep -Eq "$win32" "$file" && win_headers+="$file " ;; esac
done
changed=1
while [ "$changed" = 1 ]; do
  changed=0
  for file in $sources; do
    case $file in *.h) ;; *) continue ;; esac
    case $win_headers in *" $file "*) continue ;; esac
    for inc in $(project_includes "$file"); do
      case $win_headers in
      *" $inc "*)
        win_headers+="$file "
        changed=1
        break
        ;;
      esac
    done
  done
done

# The core: every .cpp that is not *_win.cpp, and the headers it includes.
for file in $sources; do
  case $file in *_win.cpp | *.h) continue ;; esac
  if grep -Eq "$win32" "$file"; then
    echo "Win32 header in the core: $file"
    failed=1
  fi
  for inc in $(project_includes "$file"); do
    case $win_headers in
    *" $inc "*)
      echo "Win32 header in the core: $file includes $inc"
      failed=1
      ;;
    esac
  done
done

if [ "$failed" = 0 ]; then
  echo "layers: no upward or sideways include, no Win32 header in the core"
fi
exit "$failed"
