#!/bin/bash
# Makes the Windows installer of a cross build (cpack -G NSIS) and tries it
# under Wine: a silent install, the installed batch tool's --version and a
# check of the samples, the registered file types, a silent uninstall, and
# nothing of it left in the program folder or the registry.
#   bash tools/check-windows-installer.sh BUILD_WIN_DIR
# Wine's 32-bit half (wine32:i386) runs the installer, in a fresh Wine
# prefix of its own.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
out="$build/installer-check"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
target='C:\ezh-signals-check'

rm -rf "$out"
mkdir -p "$out"
export WINEPREFIX="$out/wineprefix"
folder="$WINEPREFIX/drive_c/ezh-signals-check"
wineboot --init > /dev/null 2>&1
wineserver --wait
(cd "$build" && cpack -G NSIS -B "$out" > "$out/cpack.log") || { cat "$out/cpack.log"; exit 1; }
installer="$(ls "$out"/ezh-signals-*-win64.exe)"
echo "-- $(basename "$installer")"

fail() {
    echo "installer check: $*" >&2
    exit 1
}

wine "$installer" /S "/D=$target"
wineserver --wait
for file in bin/ezh-signals.exe bin/ezh-signals-cli.exe bin/ezh-write-settings.exe bin/Qt6Core.dll \
            bin/libquazip1-qt6.dll bin/libstdc++-6.dll bin/plugins/platforms/qwindows.dll \
            bin/translations/qtbase_ru.qm bin/fonts/LiberationSerif-Regular.ttf Uninstall.exe; do
    [ -f "$folder/$file" ] || fail "$file was not installed"
done

# The installed programs run on what was installed with them: Wine's path
# holds nothing of the build.
version="$(wine "$folder/bin/ezh-signals-cli.exe" --version | tr -d '\r')"
echo "-- installed ezh-signals-cli --version: $version"
case "$version" in *ezh-signals-cli*) ;; *) fail "--version printed \"$version\"" ;; esac
cp -r "$root/samples" "$out/samples"
check="$(cd "$out" && wine "$folder/bin/ezh-signals-cli.exe" --settings samples/project/cli.ini check \
         samples/project/stanok1.prk | tr -d '\r')"
echo "$check" | head -n 1
case "$check" in *"проект типа 3"*) ;; *) fail "check of the sample project: $check" ;; esac

for type in .prk .st; do
    wine reg query "HKCR\\$type" > /dev/null 2>&1 || fail "$type is not registered"
done
if wine reg query 'HKCR\.pl' 2>/dev/null | grep -q EzhSignals; then
    fail ".pl was claimed"
fi

wine "$folder/Uninstall.exe" /S
wineserver --wait
sleep 2
wineserver --wait
if [ -n "$(find "$folder" -type f 2>/dev/null)" ]; then
    fail "left after uninstalling: $(find "$folder" -type f | head)"
fi
for key in 'HKCR\.prk' 'HKCR\.st' 'HKCR\EzhSignals.Project' 'HKCR\EzhSignals.SignalTable'; do
    if wine reg query "$key" > /dev/null 2>&1; then
        fail "$key is left in the registry"
    fi
done
for key in 'HKLM\Software\The ezh-signals developers' 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'; do
    if wine reg query "$key" /s 2>/dev/null | tr -d '\r' | grep -i 'ezh-signals [0-9]'; then
        fail "$key keeps the above after uninstalling"
    fi
done
echo "-- installed, ran, uninstalled: nothing left"
