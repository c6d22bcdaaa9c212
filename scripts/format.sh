#!/usr/bin/env bash
# Formats every tracked C++ source and header with clang-format-14 and the repository's
# .clang-format. With --check it changes nothing, lists the files that differ and fails when
# there is any (the check of .ci/run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=clang-format-14
mapfile -t files < <(git ls-files '*.cpp' '*.h')

if [ "${1:-}" != --check ]; then
  "$format" -i --style=file "${files[@]}"
  exit 0
fi
differ=()
for f in "${files[@]}"; do
  "$format" --dry-run --Werror --style=file "$f" >/dev/null 2>&1 || differ+=("$f")
done
if [ ${#differ[@]} -gt 0 ]; then
  echo "clang-format: ${#differ[@]} file(s) differ from .clang-format (bash scripts/format.sh):"
  printf '  %s\n' "${differ[@]}"
  exit 1
fi
echo "clang-format: ${#files[@]} files formatted"
