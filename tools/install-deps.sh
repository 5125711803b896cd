#!/bin/bash
# Installs, with apt-get, the Debian 12 packages that building, testing,
# packaging (tools/check-package.sh), fuzzing and the benchmarks of
# ezh-signals need, when any of them is
# missing. Sourced or run by tools/run-samples.sh, tools/run-tests.sh and
# tools/run-fuzz.sh.
set -euo pipefail

packages=(g++ cmake ninja-build qt6-base-dev libquazip1-qt6-dev libgtest-dev libbenchmark-dev xvfb xauth
          clang libclang-rt-14-dev llvm-14 time bc qt6-translations-l10n fonts-liberation2
          desktop-file-utils appstream dpkg-dev file clang-format
          python3-openpyxl libreoffice-calc)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them as root: apt-get install ${missing[*]}" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
