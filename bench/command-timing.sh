#!/bin/bash
# How long the window program keeps the user waiting on a generated project:
# - before "Проверить проект", "Экспортировать в PDF" and "Cохранить в
#   формате ЭЖ" show their dialog or panel, and how long it then takes to
#   end (ezh-command-timing);
# - to let go of its files and end once its main window is closed with
#   every board open, as after the user opened them all (ezh-close-timing).
# Exits 3 when a command waits over 0.2 s or an end takes over 1 s.
#
#   bash bench/command-timing.sh BUILD [BOARDS]
#
# BUILD holds ezh-generate, ezh-command-timing and ezh-close-timing. Runs on
# the offscreen platform unless DISPLAY is set.
set -euo pipefail

build="$1"
boards="${2:-200}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/ezh-generate" project "$work/p" --boards "$boards" >/dev/null
if [ -z "${DISPLAY:-}" ]; then export QT_QPA_PLATFORM=offscreen; fi
status=0
"$build/ezh-command-timing" "$work/p" || status=$?
"$build/ezh-close-timing" "$work/p" || status=$?
exit "$status"
