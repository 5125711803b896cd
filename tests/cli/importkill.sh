#!/bin/bash
# import-xlsx killed (SIGKILL) at random moments while it writes the 200
# tables of a generated project: after the next run of the tool, which ends
# the interrupted import and says so, every table is the old one or every
# table is the new one, and nothing of the import is left beside them.
#
#   importkill.sh CLI GENERATE WORK [KILLS]
set -eu
cli="$1" generate="$2" work="$3" kills="${4:-5}"

rm -rf "$work" && mkdir -p "$work" && cd "$work"
work=$(pwd)
"$generate" project old --boards 200 >/dev/null

# copy NAME: a copy of the project. Its rows name the tables relative to
# the project's folder, where the tool runs, so that the workbook of one copy
# fits every other one.
copy() {
    rm -rf "$1" && cp -r old "$1"
}
LC_ALL=C sed -i "s#$work/old/##" old/project.prk

# The workbook of the same project with a comment changed in every table.
copy edited
for table in edited/st/*.st; do
    LC_ALL=C sed -i '0,/@.*@/{/@.*@/s/\r$/K\r/}' "$table"
done
(cd edited && "$cli" --settings settings.ini export-xlsx project.prk ../book.xlsx)

# now_ms: the clock in milliseconds.
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# The tables as a whole import writes them, and when it writes: after the
# time a dry run takes, up to the time the whole run takes.
copy whole
start=$(now_ms)
(cd whole && "$cli" --settings settings.ini import-xlsx --dry-run project.prk ../book.xlsx >/dev/null)
dry_ms=$(( $(now_ms) - start ))
start=$(now_ms)
(cd whole && "$cli" --settings settings.ini import-xlsx project.prk ../book.xlsx >/dev/null)
took_ms=$(( $(now_ms) - start ))
from_ms=$(( dry_ms * 9 / 10 ))
span_ms=$(( took_ms > from_ms ? took_ms - from_ms : 1 ))
(cd old/st && sha256sum -- *.st) >old.sums
(cd whole/st && sha256sum -- *.st) >new.sums
if cmp -s old.sums new.sums; then
    echo "the import changed nothing"
    exit 1
fi

fail=0
for run in $(seq 1 "$kills"); do
    copy run
    delay_ms=$(( from_ms + RANDOM % (span_ms + 1) ))
    (cd run && exec "$cli" --settings settings.ini import-xlsx project.prk ../book.xlsx >/dev/null 2>&1) &
    pid=$!
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    journal=no
    [ -e run/project.prk.import-journal ] && journal=yes
    # The next run of the tool on the project ends the import.
    (cd run && "$cli" --settings settings.ini check project.prk >/dev/null 2>../recovery.err) || true
    (cd run/st && sha256sum -- *.st) >run.sums
    if cmp -s run.sums old.sums; then
        state=old
    elif cmp -s run.sums new.sums; then
        state=new
    else
        state=mixed
    fi
    left=$(cd run && find . -name '*~' -o -name '*.import-journal')
    echo "kill $run after ${delay_ms} of ${took_ms} ms: journal $journal, tables $state"
    if [ "$state" = mixed ]; then
        echo "  some tables are old, some new" && fail=1
    fi
    if [ -n "$left" ]; then
        echo "  left behind: $left" && fail=1
    fi
    if [ "$journal" = yes ] && ! grep -q "project.prk: импорт из Excel был прерван" recovery.err; then
        echo "  the recovering run did not say what it did:" && cat recovery.err && fail=1
    fi
done
exit $fail
