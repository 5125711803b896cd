# Sourced by the scripts that start Windows programs (tools/wine-run.sh, the
# Windows stage, the output comparison, the installer check). Every program
# of the build and its installer is 64-bit and is started with Wine's 64-bit
# loader: "$wine64" PROGRAM, "$wine64" wineboot --init, "$wine64" reg ...,
# "$wineserver" --wait.
#
# Never through Debian's `wine` or `wineboot`: wherever wine32 is installed
# they start every program, 64-bit ones too, through the 32-bit loader
# /usr/lib/wine/wine, which fails with "Exec format error" on a kernel that
# runs no 32-bit programs. To catch a call that slips through, the commands
# in tools/wine32-guard/ stand first on PATH and fail with a message.

wine64="$(command -v wine64 || echo /usr/lib/wine/wine64)"
wineserver="$(dirname "$wine64")/wineserver64"
if [ ! -x "$wine64" ] || [ ! -x "$wineserver" ]; then
    echo "Wine's 64-bit loader or server ($wine64, $wineserver) is missing: apt-get install wine64" >&2
    exit 1
fi
# Processes that Wine starts itself (services, a program's child) take the
# same loader and server.
export WINELOADER="$wine64" WINESERVER="$wineserver"
case ":$PATH:" in
    *":$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine32-guard:"*) ;;
    *) PATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine32-guard:$PATH" ;;
esac
export PATH
