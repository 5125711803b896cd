#!/bin/bash
# Builds everything and runs every check, headless, through CTest:
#   0. the layout of every C++ source against .clang-format;
#   1. the test suite of the normal build (build/), then the installation
#      and the Debian package made from it (tools/check-package.sh);
#   2. the same suite built with AddressSanitizer and
#      UndefinedBehaviorSanitizer (build-asan/), where any report fails;
#   3. every fuzz target of fuzz/ on its committed seeds, then for 20 s each
#      (tools/run-fuzz.sh, build-fuzz/);
#   4. the Windows build, cross-compiled, and its suite under Wine's 64-bit
#      loader (no wine32, so it runs where the kernel runs no 32-bit
#      programs), then its outputs against the Linux build's and its 64-bit
#      installer (tools/run-windows-tests.sh, build-win/), where Qt for
#      Windows is in ../shared/windows/; otherwise one line says it is
#      skipped.
#      EZH_WINDOWS=0 leaves it out.
# The first failing step stops the run with a non-zero status.
#
# EZH_QUICK=1 runs only the first steps (layout, suite, package). Other
# folders: EZH_BUILD_DIR, EZH_ASAN_BUILD_DIR, EZH_FUZZ_BUILD_DIR;
# EZH_FUZZ_SECONDS changes the fuzzing time (20 s for each target).
#
# On two idle cores from a fresh clone the whole run should take 40 to 45
# minutes, the Windows stage some 16 of them (README.md, "Windows").
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${EZH_BUILD_DIR:-$root/build}"
asan="${EZH_ASAN_BUILD_DIR:-$root/build-asan}"
jobs="$(nproc)"

bash "$root/tools/install-deps.sh"
export QT_QPA_PLATFORM=offscreen

echo "== Layout"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -z '*.cpp' '*.h' | (cd "$root" && xargs -0 clang-format --dry-run --Werror)
else
    echo "Not a git checkout: the layout is not checked."
fi

echo "== Test suite"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

echo "== Installation and Debian package"
bash "$root/tools/check-package.sh" "$build"

if [ "${EZH_QUICK:-0}" = 1 ]; then
    exit 0
fi

echo "== Test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEZH_SANITIZE=ON -DEZH_BUILD_BENCH=OFF
cmake --build "$asan"
ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    ctest --test-dir "$asan" --output-on-failure --parallel "$jobs"

echo "== Fuzz targets"
bash "$root/tools/run-fuzz.sh" "${EZH_FUZZ_SECONDS:-20}"

echo "== Windows build under Wine"
if [ "${EZH_WINDOWS:-1}" = 0 ]; then
    echo "skipped: EZH_WINDOWS=0 leaves it out"
else
    EZH_BUILD_DIR="$build" bash "$root/tools/run-windows-tests.sh"
fi
