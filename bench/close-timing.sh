#!/bin/bash
# How long the window program needs to let go of its files and to end once
# its main window is closed, with every board of a generated project open
# (as after the user opened them all; the project-wide commands no longer
# open windows: see bench/command-timing.sh).
#
#   bash bench/close-timing.sh BUILD [BOARDS]
#
# BUILD holds ezh-generate and ezh-close-timing. Runs on the offscreen
# platform unless DISPLAY is set.
set -euo pipefail

build="$1"
boards="${2:-200}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/ezh-generate" project "$work/p" --boards "$boards" >/dev/null
if [ -z "${DISPLAY:-}" ]; then export QT_QPA_PLATFORM=offscreen; fi
"$build/ezh-close-timing" "$work/p"
