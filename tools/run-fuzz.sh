#!/bin/bash
# Builds the fuzz targets of fuzz/ (clang with libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs them through CTest: every
# committed seed once, then each target for SECONDS (default 30).
#
#   bash tools/run-fuzz.sh [SECONDS]
#
# Builds in build-fuzz/ (another folder: set EZH_FUZZ_BUILD_DIR). A finding
# is written to BUILD/fuzz/findings/TARGET/; once it is fixed, copy it to
# fuzz/corpus/TARGET/ so that it stays a seed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${EZH_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-30}"

bash "$root/tools/install-deps.sh"
compiler="$(command -v clang++-14 || command -v clang++)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER="$compiler" -DEZH_FUZZ=ON -DEZH_BUILD_UI=OFF -DEZH_BUILD_TESTS=OFF \
      -DEZH_FUZZ_SECONDS="$seconds"
cmake --build "$build"

export ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)"
export UBSAN_OPTIONS="print_stacktrace=1"
if ! ctest --test-dir "$build" -L '^fuzz' --output-on-failure --parallel "$(nproc)"; then
    echo "Fuzzing found a fault; the inputs are in $build/fuzz/findings/:" >&2
    find "$build/fuzz/findings" -type f >&2
    echo "Reproduce one with: $build/fuzz/fuzz-TARGET FILE" >&2
    exit 1
fi
