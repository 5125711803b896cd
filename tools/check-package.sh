#!/bin/bash
# Installs a built tree into a staging folder and checks what a desktop and
# a Debian system get from it: the application entry and the AppStream
# metadata validate, and `cpack -G DEB` makes a package with the programs,
# the entry, the file types, the icons and the Debian documents in it.
#   bash tools/check-package.sh [BUILD_DIR]      (default: build)
# Needs desktop-file-utils, appstream and dpkg-dev (tools/install-deps.sh).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
stage="$build/package-check/stage"
app_id=org.ezhsignals.Signals

rm -rf "$build/package-check"
mkdir -p "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr > /dev/null

echo "-- desktop-file-validate"
desktop-file-validate "$stage/usr/share/applications/$app_id.desktop"
echo "-- appstreamcli validate"
appstreamcli validate --no-net --explain "$stage/usr/share/metainfo/$app_id.metainfo.xml"

echo "-- cpack -G DEB"
(cd "$build" && cpack -G DEB -B "$build/package-check" > "$build/package-check/cpack.log") ||
    { cat "$build/package-check/cpack.log"; exit 1; }
deb="$(ls "$build"/package-check/ezh-signals_*.deb)"
info="$(dpkg-deb --info "$deb")"
contents="$(dpkg-deb --contents "$deb")"
echo "$info"

fail=0
need() {
    if ! grep -qE -- "$2" <<< "$1"; then
        echo "package check: $3 is missing ($2)" >&2
        fail=1
    fi
}
need "$info" "^ Depends: .*libqt6widgets6" "the library dependencies of dpkg-shlibdeps"
need "$info" "^ Depends: .*qt6-translations-l10n" "the dependency on Qt's translations"
need "$info" "^ Depends: .*fonts-liberation2" "the dependency on the fonts"
for path in usr/bin/ezh-signals usr/bin/ezh-signals-cli usr/bin/ezh-write-settings \
            "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
            usr/share/mime/packages/ezh-signals.xml usr/share/icons/hicolor/scalable/apps/ezh-signals.svg \
            usr/share/icons/hicolor/48x48/apps/ezh-signals.png usr/share/doc/ezh-signals/copyright \
            usr/share/doc/ezh-signals/changelog.Debian.gz; do
    need "$contents" " \./$path\$" "$path"
done
exit "$fail"
