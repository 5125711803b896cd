#!/bin/bash
# The Windows build, cross-compiled with Debian's mingw-w64 against the Qt
# for Windows in ../shared/windows/ (README.md, "Windows"), and its test
# suite run under Wine's 64-bit loader (tools/wine64.sh; no wine32 needed).
#   bash tools/run-windows-tests.sh
# Without that archive beside the checkout it says so and succeeds.
# Folders: EZH_WIN_BUILD_DIR (build-win), EZH_MINGW_ROOT (where the archive is
# unpacked, default build-win-deps/ezh-mingw64).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
archive="$root/../shared/windows/ezh-mingw64-qt6.4.2.tar.xz"
build="${EZH_WIN_BUILD_DIR:-$root/build-win}"
deps="$root/build-win-deps"
export EZH_MINGW_ROOT="${EZH_MINGW_ROOT:-$deps/ezh-mingw64}"
jobs="$(nproc)"

if [ ! -f "$archive" ] && [ ! -d "$EZH_MINGW_ROOT/qt" ]; then
    echo "Windows build under Wine skipped: no Qt for Windows ($archive is missing, see README.md, \"Windows\")"
    exit 0
fi

# Wine's 64-bit half only, without Debian's `wine` scripts: every program
# here, the installer included, is 64-bit, and Wine's 32-bit half
# (wine32:i386) cannot run where the kernel runs no 32-bit programs. No
# recommends: wine64 recommends wine32, which apt would take wherever i386
# is a foreign architecture.
packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine64 nsis
          qt6-base-dev qt6-base-dev-tools qt6-translations-l10n fonts-liberation2 poppler-utils unzip)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -q --no-install-recommends "${missing[@]}" > /dev/null
fi
source "$root/tools/wine64.sh"

# Unpacked once, again when the archive changes.
if [ -f "$archive" ]; then
    stamp="$deps/$(basename "$archive").unpacked"
    if [ ! -f "$stamp" ] || [ "$archive" -nt "$stamp" ]; then
        rm -rf "$deps"
        mkdir -p "$deps"
        tar xJf "$archive" -C "$deps"
        touch "$stamp"
    fi
fi

export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$build"
    "$wine64" wineboot --init > "$build/wineboot.log" 2>&1 \
        || { cat "$build/wineboot.log"; echo "wine64 wineboot --init failed in $WINEPREFIX" >&2; exit 1; }
    "$wineserver" --wait
fi

launcher=()
if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# -O1: the tests run the same code paths; the Windows build's time is the
# stage's largest part.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
      -DEZH_MINGW_ROOT="$EZH_MINGW_ROOT" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
      -DEZH_BUILD_BENCH=OFF "${launcher[@]}" > /dev/null
cmake --build "$build" --parallel "$jobs"

echo "-- the test suite under Wine"
# A test that fails is run once more: now and then a program under Wine
# does not end after its work is done (seen once in a command test that
# passes every time alone). A real fault fails twice; the Linux and
# sanitizer suites run the same tests without a second try.
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600 \
    --repeat until-pass:2

linux="${EZH_BUILD_DIR:-$root/build}"
if [ -x "$linux/ezh-signals-cli" ] && [ -x "$linux/ezh-generate" ]; then
    echo "-- outputs of the Windows build against the Linux build's"
    bash "$root/tools/compare-windows-outputs.sh" "$linux" "$build"
else
    echo "-- no Linux build in $linux: the outputs are not compared"
fi

echo "-- the installer"
bash "$root/tools/check-windows-installer.sh" "$build"
