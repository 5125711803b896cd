#!/bin/bash
# Runs a Windows program of the cross build (cmake/mingw-w64-x86_64.cmake)
# under Wine's 64-bit loader (tools/wine64.sh), with Qt, QuaZip and the
# mingw runtime libraries on Wine's search path. Wine's prefix: WINEPREFIX,
# by default a folder of its own.
#   EZH_MINGW_ROOT=/opt/ezh-mingw64 tools/wine-run.sh build-win/ezh-signals-cli.exe --version
set -u
root="${EZH_MINGW_ROOT:?EZH_MINGW_ROOT names the folder with qt/ and deps/}"
source "$(dirname "${BASH_SOURCE[0]}")/wine64.sh"
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-ezh-signals}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No .NET or Internet Explorer runtime: Wine would offer to download them.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

windows_path() {
    local path="${1//\//\\}"
    echo "Z:$path"
}

gcc_dir="$(ls -d /usr/lib/gcc/x86_64-w64-mingw32/*-posix | tail -n 1)"
path=""
for dir in "$root/qt/bin" "$root/deps/bin" "$gcc_dir" /usr/x86_64-w64-mingw32/lib; do
    path="$path${path:+;}$(windows_path "$dir")"
done
export WINEPATH="$path${WINEPATH:+;$WINEPATH}"
export QT_PLUGIN_PATH="${QT_PLUGIN_PATH:-$(windows_path "$root/qt/plugins")}"

# Wine keeps Unix variables whose names begin with QT_ from Windows
# programs, and hands WINE<name> on as <name>.
for name in $(compgen -e); do
    case "$name" in QT_*) export "WINE$name=${!name}" ;; esac
done
exec "$wine64" "$@"
