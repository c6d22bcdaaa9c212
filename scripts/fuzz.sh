#!/usr/bin/env bash
# Builds the libFuzzer programs of the portable core (clang, ASan, UBSan; the `fuzz` preset) and
# runs each for SECONDS (default 60), all at once, one core each, as the CTest tests labelled
# `fuzz`. Every run starts from the seeds in tests/fuzz/corpus/<target>/ and grows its own
# corpus in the build folder; a crash, a leak or a broken property leaves its input in
# build/fuzz/findings/<target>/ and makes this fail.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRUNE_BUILD:-$root/build}/fuzz
export KESTRUNE_FUZZ_SECONDS=${1:-60}

bash "$root/scripts/install-deps.sh"
(cd "$root" && cmake --preset fuzz -B "$build" >/dev/null)
cmake --build "$build" -j"$(nproc)"

count=$(cd "$build" && ctest -N -L fuzz | sed -n 's/^Total Tests: *//p')
(cd "$build" && ctest -L fuzz -j"${count:-1}" --output-on-failure)
