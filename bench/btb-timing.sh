#!/bin/bash
# Times `ezh-signals-cli export-btb` on a generated project against the
# floor of reading the same inputs and writing a file of the same size, and
# `ezh-signals-cli check` on a generated board library and on every signal
# table of the project in one run (the board library is read once per run,
# so this stays close to the library check plus the tables' reading). Figures are CPU time
# (user + system) from GNU time, wall time from the shell's microsecond
# clock, best of RUNS runs, the peak resident memory, and at the end the
# export's wall time as a multiple of the baseline's.
#
#   bench/btb-timing.sh BUILD_DIR [BOARDS] [RUNS]
set -eu
build=${1:?usage: btb-timing.sh BUILD_DIR [BOARDS] [RUNS]}
boards=${2:-200}
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/ezh-generate" project "$work/project" --boards "$boards" --connectors 8 --pins 40 >/dev/null
"$build/ezh-generate" library "$work/library.pl" --boards 1000 --connectors 8 --pins 40 >/dev/null
settings="$work/project/settings.ini"
prk="$work/project/project.prk"

. "$(dirname "${BASH_SOURCE[0]}")/best-of-runs.sh"

rm -f "$work/out.btb"
best "export-btb (new file)" sh -c "rm -f '$work/out.btb'; exec '$build/ezh-signals-cli' --settings '$settings' export-btb '$prk' '$work/out.btb'"
exportwall=$lastwall
best "export-btb (over its own output)" "$build/ezh-signals-cli" --settings "$settings" export-btb "$prk" "$work/out.btb"
best "export-btb --add (answers no)" sh -c "cp '$work/out.btb' '$work/add.btb'; exec '$build/ezh-signals-cli' --settings '$settings' export-btb '$prk' '$work/add.btb' --add"
size=$(wc -c <"$work/out.btb")
best "baseline: read inputs, write $size B" "$build/ezh-read-baseline" "$settings" "$prk" "$work/base.btb" "$size"
basewall=$lastwall
best "check of a 1000-board library" "$build/ezh-signals-cli" check "$work/library.pl"
best "check of $boards .st files" "$build/ezh-signals-cli" --settings "$settings" check "$work"/project/st/*.st
printf 'export-btb (new file) / baseline: %.2fx wall\n' "$(echo "scale=4; $exportwall / $basewall" | bc)"
