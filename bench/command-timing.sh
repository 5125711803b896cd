#!/bin/bash
# How long the window program keeps the user waiting on a generated project:
# - the longest time the window does not answer during the Excel import's
#   preview and its applying, the opening of every table named on the
#   command line, find over the project, "Проверить проект" and the .btb,
#   Excel and PDF exports, and whether each shows progress; then how long
#   the program takes to end (ezh-command-timing);
# - to let go of its files and end once its main window is closed with
#   every board open, as after the user opened them all (ezh-close-timing).
# Exits 3 when the window does not answer for over 0.2 s or an end takes
# over 1 s, 1 when an action does not end.
#
#   bash bench/command-timing.sh BUILD [BOARDS]
#
# BUILD holds ezh-generate, ezh-signals-cli, ezh-command-timing and
# ezh-close-timing. Runs on the offscreen platform unless DISPLAY is set
# (under xvfb-run, say, to see what a user on a screen would).
set -euo pipefail

build="$1"
boards="${2:-200}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/ezh-generate" project "$work/p" --boards "$boards" >/dev/null
# The import's workbook: the project as exported, while half its tables
# (up to 100) then change on disk, by one signal each, so that the preview
# finds that many sheets to change and applying it opens as many tables.
"$build/ezh-signals-cli" --settings "$work/p/settings.ini" export-xlsx "$work/p/project.prk" "$work/book.xlsx" >/dev/null
changed=$(( boards / 2 < 100 ? boards / 2 : 100 ))
if [ "$changed" -lt 1 ]; then changed=1; fi
for table in $(ls "$work/p/st"/*.st | head -n "$changed"); do
    # The first pin's signal, "S0001_1_01", gains a letter.
    sed -i '0,/^\(S[0-9]*_1_01\)@/s//\1x@/' "$table"
done

if [ -z "${DISPLAY:-}" ]; then export QT_QPA_PLATFORM=offscreen; fi
status=0
"$build/ezh-command-timing" "$work/p" "$work/book.xlsx" || status=$?
"$build/ezh-close-timing" "$work/p" || status=$?
exit "$status"
