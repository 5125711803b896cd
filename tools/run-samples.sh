#!/bin/bash
# Builds ezh-signals and starts it on the bundled samples. The settings go
# to a file in the build folder, never to your own per-user settings.
# Extra arguments are passed on to the application.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${EZH_BUILD_DIR:-$root/build}"

bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target ezh-signals ezh-write-settings

settings="$build/samples.ini"
"$build/ezh-write-settings" "$settings" \
    --plata "$root/samples/boards.pl" \
    --pult-bosh "$root/samples/pult_bosh.txt" \
    --pult-tokar "$root/samples/pult_tokar.txt" \
    --sys "$root/samples/sys.txt" \
    --recent-project "samples/project/stanok1.prk"

echo "Settings: $settings"
echo "Sample project: samples/project/stanok1.prk (Проект > Открыть проект)"
cd "$root"
exec "$build/ezh-signals" --settings "$settings" "$@"
