#!/bin/bash
# The Windows build's outputs against the Linux build's: export-btb,
# export-doc, export-pdf and export-xlsx of the sample project and of a
# generated project, run by both batch tools on the same inputs. The .btb
# files and every part of the .docx must be byte-identical, the PDFs must
# hold the same text, and every part of the .xlsx but docProps/core.xml
# (the time of writing) must be byte-identical, in the same order.
#   bash tools/compare-windows-outputs.sh LINUX_BUILD_DIR WINDOWS_BUILD_DIR
# Needs EZH_MINGW_ROOT and WINEPREFIX as tools/run-windows-tests.sh sets
# them, unzip and pdftotext.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
linux="$(cd "$1" && pwd)"
windows="$(cd "$2" && pwd)"
work="$windows/output-comparison"
rm -rf "$work"
mkdir -p "$work/linux" "$work/windows"
cp -r "$root/samples" "$work/samples"
"$linux/ezh-generate" project "$work/generated" --boards 12 --connectors 4 --pins 20 > /dev/null

linux_cli() { "$linux/ezh-signals-cli" "$@"; }
windows_cli() { "$root/tools/wine-run.sh" "$windows/ezh-signals-cli.exe" "$@"; }

differences=0
differ() {
    echo "differs: $*" >&2
    differences=$((differences + 1))
}

cd "$work"
for case in sample generated; do
    if [ "$case" = sample ]; then
        settings=samples/project/cli.ini project=samples/project/stanok1.prk
    else
        settings=generated/settings.ini project=generated/project.prk
    fi
    for side in linux windows; do
        for export in btb doc pdf xlsx; do
            extension=$export
            [ "$export" = doc ] && extension=docx
            "${side}_cli" --settings "$settings" "export-$export" "$project" "$side/$case.$extension" \
                > "$side/$case.$export.log" 2>&1 || { cat "$side/$case.$export.log"; differ "$side export-$export failed"; }
        done
    done
    cmp -s "linux/$case.btb" "windows/$case.btb" || differ "$case.btb"
    unzip -q "linux/$case.docx" -d "linux/$case.parts"
    unzip -q "windows/$case.docx" -d "windows/$case.parts"
    diff -r "linux/$case.parts" "windows/$case.parts" > /dev/null || differ "$case.docx: $(diff -rq "linux/$case.parts" "windows/$case.parts" | head -n 3)"
    pdftotext -layout "linux/$case.pdf" "linux/$case.txt"
    pdftotext -layout "windows/$case.pdf" "windows/$case.txt"
    cmp -s "linux/$case.txt" "windows/$case.txt" || differ "$case.pdf: the text"
    [ -s "windows/$case.txt" ] && grep -q '[^[:space:]]' "windows/$case.txt" || differ "$case.pdf: no text"
    for side in linux windows; do
        unzip -Z1 "$side/$case.xlsx" > "$side/$case.xlsx.order"
        unzip -q "$side/$case.xlsx" -d "$side/$case.xlsx.parts"
        rm -f "$side/$case.xlsx.parts/docProps/core.xml"
    done
    cmp -s "linux/$case.xlsx.order" "windows/$case.xlsx.order" || differ "$case.xlsx: the order of its parts"
    diff -r "linux/$case.xlsx.parts" "windows/$case.xlsx.parts" > /dev/null \
        || differ "$case.xlsx: $(diff -rq "linux/$case.xlsx.parts" "windows/$case.xlsx.parts" | head -n 3)"
    echo "-- $case: $(pdffonts "windows/$case.pdf" | awk 'NR > 2 { print $1 }' | sort -u | tr '\n' ' ')embedded by the Windows build"
done
if [ "$differences" -gt 0 ]; then
    exit 1
fi
echo "-- the Windows build's .btb, .docx parts, PDF text and .xlsx parts are the Linux build's"
