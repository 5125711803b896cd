#!/bin/bash
# Times `ezh-signals-cli export-xlsx` against `export-doc` on the same
# generated project: the workbook may take no longer than the Word
# document. Figures are CPU time (user + system) from GNU time, wall time
# from the shell's microsecond clock, best of RUNS runs, and the peak
# resident memory; at the end export-xlsx's wall time as a multiple of
# export-doc's.
#
#   bench/xlsx-timing.sh BUILD_DIR [BOARDS] [RUNS]
set -eu
build=${1:?usage: xlsx-timing.sh BUILD_DIR [BOARDS] [RUNS]}
boards=${2:-200}
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/ezh-generate" project "$work/project" --boards "$boards" --connectors 8 --pins 40 >/dev/null
settings="$work/project/settings.ini"
prk="$work/project/project.prk"

. "$(dirname "${BASH_SOURCE[0]}")/best-of-runs.sh"

best "export-doc" "$build/ezh-signals-cli" --settings "$settings" export-doc "$prk" "$work/out.docx"
docwall=$lastwall
best "export-xlsx" "$build/ezh-signals-cli" --settings "$settings" export-xlsx "$prk" "$work/out.xlsx"
xlsxwall=$lastwall
printf 'export-xlsx: %s B, export-doc: %s B\n' "$(wc -c <"$work/out.xlsx")" "$(wc -c <"$work/out.docx")"
printf 'export-xlsx / export-doc: %.2fx wall\n' "$(echo "scale=4; $xlsxwall / $docwall" | bc)"
