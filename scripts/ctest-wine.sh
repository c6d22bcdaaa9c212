#!/usr/bin/env bash
# The ctest fixture of the Windows tests, which run side by side, each in a sandbox of its own
# under BUILD/wine-ctest (scripts/wine-run.sh, tests/user/common.sh). `setup BUILD` makes the
# prefix template of WINEARCH (win32 by default) once, before the tests would all wait for
# it; both `setup` and `cleanup` end and delete the sandboxes of tests that did not finish
# (CTest kills a test at its timeout, and Wine's processes outlive it), never one whose test
# still runs, so two passes at once in one build leave each other be.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
verb=${1:?usage: ctest-wine.sh setup|cleanup BUILD}
state=$(cd "${2:?usage: ctest-wine.sh setup|cleanup BUILD}" && pwd)/wine-ctest
mkdir -p "$state"
wine_reap "$state"
case "$verb" in
  setup)
    # A copy made and dropped: the template is there once it can be copied.
    copy=$state/template-check-$$
    bash "$here/wine-prefix.sh" "$copy" "${WINEARCH:-win32}" || exit 1
    rm -rf "$copy"
    echo "tests run in sandboxes under $state/sandboxes, on displays of ${KESTRUNE_TEST_DISPLAYS:-600 899}"
    ;;
  cleanup) ;;
  *)
    echo "usage: ctest-wine.sh setup|cleanup BUILD" >&2
    exit 2
    ;;
esac
exit 0
