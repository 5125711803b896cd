#!/bin/bash
# Times the wiring bookation from outside on a generated project:
# `ezh-signals-cli export-doc` against its floor (reading the same inputs
# and writing a file of the .docx's size), and `export-pdf` of the same
# document. Figures are CPU time (user + system) from GNU time, wall time
# from the shell's microsecond clock, best of RUNS runs, and the peak
# resident memory; at the end export-doc's wall time as a multiple of its
# floor's, the page count of the PDF and the PDF's wall time.
#
#   bench/doc-timing.sh BUILD_DIR [BOARDS] [RUNS]
set -eu
build=${1:?usage: doc-timing.sh BUILD_DIR [BOARDS] [RUNS]}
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
size=$(wc -c <"$work/out.docx")
best "floor: read inputs, write $size B" "$build/ezh-read-baseline" "$settings" "$prk" "$work/base.docx" "$size"
basewall=$lastwall
best "export-pdf" "$build/ezh-signals-cli" --settings "$settings" export-pdf "$prk" "$work/out.pdf"
pages=$(grep -a -c '/Type /Page$' "$work/out.pdf" || true)
printf 'export-doc / floor: %.2fx wall\n' "$(echo "scale=4; $docwall / $basewall" | bc)"
printf 'export-pdf: %s pages\n' "$pages"
