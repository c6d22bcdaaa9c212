# Sourced: the Windows build and the two passes of its tests under Wine, shared by test.sh,
# quick-test.sh and soak-test.sh. Needs $root and $build set.
#   windows_test_jobs            prints how many Windows tests run at once (KESTRUNE_TEST_JOBS,
#                                else what the cores and the free memory allow)
#   windows_prerequisites        installs what is missing and builds the toplevels and the
#                                findlib switch once per machine; sets ocaml4 and ocaml5 (the
#                                two ocaml.exe) and exports KESTRUNE_FINDLIB_SWITCH
#   windows_build                Scintilla once per machine, then the Windows build
#   wine_pass VERSION [ARGS...]  one pass of the Windows tests (labels wine and user) against
#                                OCaml VERSION (4.13.1 in 32-bit prefixes, 5.3.0 in 64-bit
#                                ones), the other toplevel named beside it; ARGS go to ctest
#                                after the label (-R PATTERN, --output-junit FILE...)

# What one sandbox holds at its peak (Xvfb, the wineserver and Wine's services, the test
# program, kestrune.exe and its toplevels): up to 450 MB resident, 290 MB proportional, the
# floods and a 64-bit prefix being the largest (ps of every sandbox of full runs, 15 at once);
# most hold a third of that.
windows_sandbox_mb=450

windows_test_jobs() {
  if [ -n "${KESTRUNE_TEST_JOBS:-}" ]; then
    echo "$KESTRUNE_TEST_JOBS"
    return
  fi
  local cores available memory_jobs jobs
  cores=$(nproc)
  # A test mostly waits for Wine and the toplevel, not computing: twice as many at once as
  # there are cores keeps them busy; and no more than the free memory holds.
  jobs=$((2 * cores))
  available=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)
  memory_jobs=$((available / windows_sandbox_mb))
  [ "$memory_jobs" -ge 1 ] || memory_jobs=1
  [ "$jobs" -le "$memory_jobs" ] || jobs=$memory_jobs
  echo "$jobs"
}

windows_prerequisites() {
  bash "$root/scripts/install-deps.sh"
  ocaml4=$(bash "$root/scripts/build-ocaml-windows.sh" | tail -n 1)/bin/ocaml.exe
  ocaml5=$(bash "$root/scripts/build-ocaml5-windows.sh" | tail -n 1)/bin/ocaml.exe
  # An opam switch of the 4.13.1 toplevel with findlib, for the tests of topfind.
  export KESTRUNE_FINDLIB_SWITCH
  KESTRUNE_FINDLIB_SWITCH=$(bash "$root/scripts/build-findlib-windows.sh" | tail -n 1)
}

windows_build() {
  local scintilla_dir
  echo "== Windows build"
  scintilla_dir=$(bash "$root/scripts/build-scintilla-windows.sh" | tail -n 1)
  (cd "$root" && cmake --preset windows -B "$build/windows" -DKESTRUNE_SCINTILLA="$scintilla_dir" \
    -DKESTRUNE_OCAML="$ocaml4" -DKESTRUNE_OCAML_VERSION=4.13.1 >/dev/null)
  cmake --build "$build/windows" -j"$(nproc)"
  # The tests' list is read from the test program once it is built (CTest runs it at its
  # start): once here, before the passes.
  (cd "$build/windows" && ctest -N -L 'wine|user' >/dev/null)
}

wine_pass() {
  local version=$1 arch ocaml other other_version
  shift
  case "$version" in
    4.13.1) arch=win32 ocaml=$ocaml4 other=$ocaml5 other_version=5.3.0 ;;
    5.3.0) arch=win64 ocaml=$ocaml5 other=$ocaml4 other_version=4.13.1 ;;
    *)
      echo "wine_pass: 4.13.1 or 5.3.0, not $version" >&2
      return 2
      ;;
  esac
  (cd "$build/windows" && unset WINEPREFIX &&
    KESTRUNE_OCAML=$ocaml KESTRUNE_OCAML_VERSION=$version \
      KESTRUNE_OCAML_OTHER=$other KESTRUNE_OCAML_OTHER_VERSION=$other_version WINEARCH=$arch \
      ctest -L 'wine|user' --output-on-failure -j"$(windows_test_jobs)" "$@")
}
