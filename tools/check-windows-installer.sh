#!/bin/bash
# Makes the Windows installer of a cross build (cpack -G NSIS) and tries it
# under Wine: a silent install into the 64-bit program folder, the installed
# batch tool's --version and a check of the samples, the registered file
# types and uninstall entry (in the registry's 64-bit view), a silent
# uninstall, and nothing of it left in the program folder or the registry.
#   bash tools/check-windows-installer.sh BUILD_WIN_DIR
# The installer is a 64-bit program: Wine's 64-bit loader runs it
# (tools/wine64.sh), in a fresh Wine prefix of its own.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
out="$build/installer-check"
source "$root/tools/wine64.sh"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

rm -rf "$out"
mkdir -p "$out"
export WINEPREFIX="$out/wineprefix"
folder="$WINEPREFIX/drive_c/Program Files/ezh-signals"
"$wine64" wineboot --init > "$out/wineboot.log" 2>&1 || { cat "$out/wineboot.log"; exit 1; }
"$wineserver" --wait
(cd "$build" && cpack -G NSIS -B "$out" > "$out/cpack.log") || { cat "$out/cpack.log"; exit 1; }
installer="$(ls "$out"/ezh-signals-*-win64.exe)"
echo "-- $(basename "$installer")"

fail() {
    echo "installer check: $*" >&2
    exit 1
}

# A 32-bit installer or uninstaller would need Wine's 32-bit loader.
sixty_four_bit() {
    x86_64-w64-mingw32-objdump -f "$1" | grep -q 'file format pei-x86-64' \
        || fail "$(basename "$1") is not a 64-bit program: $(x86_64-w64-mingw32-objdump -f "$1" | grep 'file format')"
}
sixty_four_bit "$installer"

uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ezh-signals'
vendor='HKLM\Software\The ezh-signals developers\ezh-signals'
"$wine64" "$installer" /S || fail "the installer exited with status $?"
"$wineserver" --wait
for file in bin/ezh-signals.exe bin/ezh-signals-cli.exe bin/ezh-write-settings.exe bin/Qt6Core.dll \
            bin/libquazip1-qt6.dll bin/libstdc++-6.dll bin/plugins/platforms/qwindows.dll \
            bin/translations/qtbase_ru.qm bin/fonts/LiberationSerif-Regular.ttf Uninstall.exe; do
    [ -f "$folder/$file" ] || fail "$file was not installed in the 64-bit program folder"
done
[ ! -e "$WINEPREFIX/drive_c/Program Files (x86)/ezh-signals" ] || fail "installed into the 32-bit program folder"
sixty_four_bit "$folder/Uninstall.exe"
for key in "$uninstall" "$vendor"; do
    "$wine64" reg query "$key" /reg:64 > /dev/null 2>&1 || fail "$key is not in the registry's 64-bit view"
    if "$wine64" reg query "$key" /reg:32 > /dev/null 2>&1; then
        fail "$key is in the registry's 32-bit view"
    fi
done

# The installed programs run on what was installed with them: Wine's path
# holds nothing of the build.
version="$("$wine64" "$folder/bin/ezh-signals-cli.exe" --version | tr -d '\r')"
echo "-- installed ezh-signals-cli --version: $version"
case "$version" in *ezh-signals-cli*) ;; *) fail "--version printed \"$version\"" ;; esac
cp -r "$root/samples" "$out/samples"
check="$(cd "$out" && "$wine64" "$folder/bin/ezh-signals-cli.exe" --settings samples/project/cli.ini check \
         samples/project/stanok1.prk | tr -d '\r')"
echo "$check" | head -n 1
case "$check" in *"проект типа 3"*) ;; *) fail "check of the sample project: $check" ;; esac

for type in .prk .st; do
    "$wine64" reg query "HKCR\\$type" > /dev/null 2>&1 || fail "$type is not registered"
done
if "$wine64" reg query 'HKCR\.pl' 2>/dev/null | grep -q EzhSignals; then
    fail ".pl was claimed"
fi

"$wine64" "$folder/Uninstall.exe" /S || fail "the uninstaller exited with status $?"
"$wineserver" --wait
sleep 2
"$wineserver" --wait
if [ -n "$(find "$folder" -type f 2>/dev/null)" ]; then
    fail "left after uninstalling: $(find "$folder" -type f | head)"
fi
for key in 'HKCR\.prk' 'HKCR\.st' 'HKCR\EzhSignals.Project' 'HKCR\EzhSignals.SignalTable'; do
    if "$wine64" reg query "$key" > /dev/null 2>&1; then
        fail "$key is left in the registry"
    fi
done
for key in "$uninstall" "$vendor"; do
    for view in 64 32; do
        if "$wine64" reg query "$key" "/reg:$view" > /dev/null 2>&1; then
            fail "$key is left in the registry's $view-bit view"
        fi
    done
done
echo "-- installed, ran, uninstalled: nothing left"
