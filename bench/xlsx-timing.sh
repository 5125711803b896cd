#!/bin/bash
# Times `ezh-signals-cli export-xlsx` against `export-doc` on the same
# generated project: the workbook may take no longer than the Word
# document. The two commands take turns, RUNS times each, so that whatever
# else the machine is doing weighs on both alike. Figures are the median
# CPU time (user + system, from GNU time), the median wall time (the
# shell's microsecond clock) and the highest peak resident memory; at the
# end the sizes of both files and export-xlsx's median times as multiples
# of export-doc's.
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
cli=("$build/ezh-signals-cli" --settings "$settings")

# timed NAME COMMAND... appends the run's CPU and wall seconds and peak KB
# to $work/NAME.
timed() {
    name=$1; shift
    start=$EPOCHREALTIME
    /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
        cat "$work/stderr" >&2; exit 1; }
    wall=$(echo "$EPOCHREALTIME - $start" | bc)
    read -r user sys mem <"$work/time"
    echo "$(echo "$user + $sys" | bc) $wall $mem" >>"$work/$name"
}

# median NAME FIELD: the middle value of a column of $work/NAME.
median() {
    sort -g -k"$2" "$work/$1" | awk -v f="$2" '{ v[NR] = $f } END {
        printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

report() {
    peak=$(sort -g -k3 "$work/$1" | tail -1 | awk '{ print $3 }')
    printf '%-12s median cpu %6.3f s  median wall %7.3f s  peak %6d KB  (%d runs)\n' \
        "$1" "$(median "$1" 1)" "$(median "$1" 2)" "$peak" "$runs"
}

i=0
while [ "$i" -lt "$runs" ]; do
    timed export-doc "${cli[@]}" export-doc "$prk" "$work/out.docx"
    timed export-xlsx "${cli[@]}" export-xlsx "$prk" "$work/out.xlsx"
    i=$((i + 1))
done
report export-doc
report export-xlsx
printf 'export-xlsx: %s B, export-doc: %s B\n' "$(wc -c <"$work/out.xlsx")" "$(wc -c <"$work/out.docx")"
printf 'export-xlsx / export-doc: %.2fx cpu, %.2fx wall\n' \
    "$(echo "scale=4; $(median export-xlsx 1) / $(median export-doc 1)" | bc)" \
    "$(echo "scale=4; $(median export-xlsx 2) / $(median export-doc 2)" | bc)"
