#!/bin/bash
# How long the window program keeps the user waiting before "Проверить
# проект", "Экспортировать в PDF" and "Cохранить в формате ЭЖ" show their
# dialog or panel on a generated project, and how long it then takes to end.
# Exits 3 when a command waits over 0.2 s or an end takes over 1 s.
#
#   bash bench/command-timing.sh BUILD [BOARDS]
#
# BUILD holds ezh-generate and ezh-command-timing. Runs on the offscreen
# platform unless DISPLAY is set.
set -euo pipefail

build="$1"
boards="${2:-200}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/ezh-generate" project "$work/p" --boards "$boards" >/dev/null
if [ -z "${DISPLAY:-}" ]; then export QT_QPA_PLATFORM=offscreen; fi
"$build/ezh-command-timing" "$work/p"
