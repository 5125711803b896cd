#!/bin/bash
# The benchmark suite: builds a release configuration and runs ezh-bench on
# a generated project (default 200 boards). It prints Google Benchmark's
# figures, then one line per figure with its time, its floor (merely reading
# the same inputs and writing outputs of the same size) and the ratio of
# the two; the exit status is 1 when a figure is more than 3 times its
# floor. Then the command-line timings of bench/btb-timing.sh,
# bench/doc-timing.sh and bench/diff-timing.sh (1 as well when diff takes
# more than twice check's time or more memory than export-doc).
#
#   bash bench/run-bench.sh [BOARDS] [extra ezh-bench options]
#
# Builds in build-bench/ (another folder: set EZH_BENCH_BUILD_DIR). Run it on
# a quiet machine: the ratios use wall time.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${EZH_BENCH_BUILD_DIR:-$root/build-bench}"
boards="${1:-200}"
shift || true

bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEZH_BUILD_UI=OFF -DEZH_BUILD_TESTS=OFF
cmake --build "$build" --target ezh-bench ezh-signals-cli ezh-generate ezh-read-baseline

status=0
"$build/ezh-bench" --boards "$boards" --benchmark_repetitions=3 "$@" \
    || status=$?
echo
echo "Command-line runs (best of 3):"
bash "$root/bench/btb-timing.sh" "$build" "$boards" 3
bash "$root/bench/doc-timing.sh" "$build" "$boards" 3
bash "$root/bench/diff-timing.sh" "$build" "$boards" 3 || status=$?
exit "$status"
