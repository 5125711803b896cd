#!/bin/bash
# Times `ezh-signals-cli import-xlsx --dry-run` (reading the workbook, every
# table and the comparison: the whole preview) on a generated project, on
# one core. The workbook is laid out as the export writes it, built here
# from `show` of every table with Debian's python3-openpyxl, with a few
# cells changed; the preview must list exactly those. Prints best CPU and
# wall time and peak memory (best of RUNS) and fails above LIMIT seconds of
# CPU time.
#
# Then the import of the workbook that `export-xlsx` writes of the same
# project, side by side with that export: the two commands take turns,
# RUNS times each; the script prints the medians of their CPU time and
# peak memory and the import's as multiples of the export's, and fails when
# either is above RATIO (1.5).
#
#   bench/xlsx-import-timing.sh BUILD_DIR [BOARDS] [RUNS] [LIMIT] [RATIO]
set -eu
build=${1:?usage: xlsx-import-timing.sh BUILD_DIR [BOARDS] [RUNS] [LIMIT] [RATIO]}
boards=${2:-200}
runs=${3:-5}
limit=${4:-2}
ratio=${5:-1.5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli="$build/ezh-signals-cli"
one_core="taskset -c 0"

"$build/ezh-generate" project "$work/p" --boards "$boards" --connectors 8 --pins 40 >/dev/null
settings="$work/p/settings.ini"
prk="$work/p/project.prk"

# Every board row (type?file?address), then each table as `show` prints it.
iconv -f cp1251 -t utf-8 "$prk" | tr -d '\r' | grep '?' >"$work/rows"
while IFS='?' read -r type file _; do
    "$cli" --settings "$settings" show "$file" >"$work/show-$(basename "$file")"
done <"$work/rows"

/usr/bin/python3 - "$work" <<'PY'
import sys, pathlib, openpyxl
work = pathlib.Path(sys.argv[1])
book = openpyxl.Workbook()
book.active.title = "Проект"
for n, line in enumerate((work / "rows").read_text().splitlines()):
    board, file = line.split("?")[:2]
    sheet = book.create_sheet(f"{n + 1} {board}"[:31])
    sheet.append(["Плата", board, "Файл", file])
    sheet.append(["Разъём", "Контакт", "Сигнал", "Текст 2", "Комментарий"])
    for row in (work / f"show-{pathlib.Path(file).name}").read_text().splitlines():
        if "\t" in row:  # the pin lines; the others describe the board and its connectors
            sheet.append(row.split("\t")[:5])
    if n < 3:  # a changed signal in the first three boards
        sheet["C3"] = f"CHANGED{n}"
book.save(work / "in.xlsx")
PY

. "$(dirname "${BASH_SOURCE[0]}")/best-of-runs.sh"

$one_core "$cli" --settings "$settings" import-xlsx --dry-run "$prk" "$work/in.xlsx" >"$work/preview"
changes=$(grep -c ': .* → CHANGED' "$work/preview" || true)
[ "$changes" = 3 ] || { echo "the preview is not the three changes:" >&2; head -20 "$work/preview" >&2; exit 1; }
echo "workbook: $(stat -c %s "$work/in.xlsx") bytes, $boards board sheets; preview: the 3 changes"

best "import-xlsx --dry-run (1 core)" $one_core "$cli" --settings "$settings" import-xlsx --dry-run "$prk" "$work/in.xlsx"
importcpu=$bestcpu
# check exits 1 on the generated project's overlapping addresses.
best "check (1 core, for scale)" bash -c '"$@"; [ $? -le 1 ]' check $one_core "$cli" --settings "$settings" check "$prk"
# Judged by CPU time: on a machine shared with other work the wall time
# measures the neighbours as much as the import.
if [ "$(echo "$importcpu > $limit" | bc)" = 1 ]; then
    echo "import-xlsx preview took $importcpu s of CPU, above $limit s" >&2
    exit 1
fi

# timed NAME COMMAND... appends the run's CPU seconds and peak KB to
# $work/NAME.
timed() {
    name=$1; shift
    /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
        cat "$work/stderr" >&2; exit 1; }
    read -r user sys mem <"$work/time"
    echo "$(echo "$user + $sys" | bc) $mem" >>"$work/$name"
}

# median NAME FIELD: the middle value of a column of $work/NAME.
median() {
    sort -g -k"$2" "$work/$1" | awk -v f="$2" '{ v[NR] = $f } END {
        printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The workbook as the program writes it: unchanged, so the preview is empty.
"$cli" --settings "$settings" export-xlsx "$prk" "$work/export.xlsx"
"$cli" --settings "$settings" import-xlsx --dry-run "$prk" "$work/export.xlsx" >"$work/preview"
[ "$(cat "$work/preview")" = "Изменений нет." ] || {
    echo "the import of the export is not empty:" >&2; head -20 "$work/preview" >&2; exit 1; }
i=0
while [ "$i" -lt "$runs" ]; do
    timed export $one_core "$cli" --settings "$settings" export-xlsx "$prk" "$work/again.xlsx"
    timed import $one_core "$cli" --settings "$settings" import-xlsx --dry-run "$prk" "$work/export.xlsx"
    i=$((i + 1))
done
for name in export import; do
    printf '%-34s median cpu %6.3f s  median peak %6.0f KB  (%d runs)\n' "$name-xlsx (1 core)" \
        "$(median "$name" 1)" "$(median "$name" 2)" "$runs"
done
cpuratio=$(echo "scale=4; $(median import 1) / $(median export 1)" | bc)
memratio=$(echo "scale=4; $(median import 2) / $(median export 2)" | bc)
printf 'import-xlsx / export-xlsx: %.2fx cpu, %.2fx peak memory\n' "$cpuratio" "$memratio"
if [ "$(echo "$cpuratio > $ratio || $memratio > $ratio" | bc)" = 1 ]; then
    echo "import-xlsx of the exported workbook is above $ratio times export-xlsx" >&2
    exit 1
fi
