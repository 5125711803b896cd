#!/bin/bash
# Times `ezh-signals-cli diff` on a generated project against a copy with
# one changed pin, one signal moved to another board and one added board,
# next to `check` of the two projects in one run (the reading both commands
# cannot avoid). Checks that two runs print the same report, prints best
# CPU and wall time and peak memory of each (best of RUNS), then diff's wall
# time as a multiple of check's and the median of its peak resident memory
# against export-doc's. Exit status 1 when diff takes more than twice
# check's wall time or more memory than export-doc.
#
#   bench/diff-timing.sh BUILD_DIR [BOARDS] [RUNS]
set -eu
build=${1:?usage: diff-timing.sh BUILD_DIR [BOARDS] [RUNS]}
boards=${2:-200}
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli="$build/ezh-signals-cli"

"$build/ezh-generate" project "$work/old" --boards "$boards" --connectors 8 --pins 40 >/dev/null
settings="$work/old/settings.ini"

# The copy: its own tables (the project names them by absolute path), then
# the three edits. The files are code page 1251, so the edits work on bytes.
cp -r "$work/old" "$work/new"
python3 - "$work/old" "$work/new" <<'PY'
import sys, pathlib
old, new = sys.argv[1], sys.argv[2]
st = pathlib.Path(new, "st")
prk = pathlib.Path(new, "project.prk")
lines = prk.read_bytes().replace(old.encode(), new.encode()).split(b"\r\n")

def edit(name, fn):
    path = st / name
    path.write_bytes(b"\r\n".join(fn(path.read_bytes().split(b"\r\n"))))

def rename(find, to):
    def fn(rows):
        hits = [i for i, r in enumerate(rows) if r.startswith(find + b"@")]
        assert hits, find
        rows[hits[0]] = to + rows[hits[0]][len(find):]
        return rows
    return fn

edit("board-0001.st", rename(b"S0001_1_01", b"CHANGED"))           # one changed pin
edit("board-0002.st", rename(b"S0002_1_02", b""))                   # one signal moved ...
edit("board-0003.st", rename(b"S0003_1_02", b"S0002_1_02"))          # ... to another board
extra = st / "board-extra.st"                                      # one added board
# its own signals: a copy's would be duplicates, an error of the check
extra.write_bytes((st / "board-0001.st").read_bytes().replace(b"S0001_", b"SX001_"))
board_type = extra.read_bytes().split(b"\r\n")[0]
# The CAN grid is last before the sensor line: its count is the line that,
# counted from the sensor line back, gives exactly its rows.
sensor = len(lines) - 1 if lines[-1] else len(lines) - 2
count_at = next(i for i in range(sensor - 1, 1, -1) if lines[i].isdigit() and i + int(lines[i]) == sensor)
lines[count_at] = str(int(lines[count_at]) + 1).encode()
lines.insert(sensor, board_type + b"?" + str(extra).encode() + b"?")
prk.write_bytes(b"\r\n".join(lines))
PY

. "$(dirname "${BASH_SOURCE[0]}")/best-of-runs.sh"


"$cli" --settings "$settings" diff "$work/old/project.prk" "$work/new/project.prk" >"$work/report1" || true
"$cli" --settings "$settings" diff "$work/old/project.prk" "$work/new/project.prk" >"$work/report2" || true
cmp -s "$work/report1" "$work/report2" || { echo "diff printed two different reports" >&2; exit 1; }
grep -q "перенесён S0002_1_02: board-0002.st/X1/[0-9]* → board-0003.st/X1/" "$work/report1" ||
    { echo "the move is missing from the report:" >&2; cat "$work/report1" >&2; exit 1; }
echo "report: $(grep -c '' "$work/report1") lines, the same twice"

# check exits 1 on the generated project's overlapping addresses.
best "check OLD NEW" bash -c '"$@"; [ $? -le 1 ]' check "$cli" --settings "$settings" check "$work/old/project.prk" "$work/new/project.prk"
checkwall=$lastwall
# diff exits 1 when it finds changes; anything else is a failure.
best "diff OLD NEW" bash -c '"$@"; [ $? -eq 1 ]' diff "$cli" --settings "$settings" diff "$work/old/project.prk" "$work/new/project.prk"
diffwall=$lastwall
diffpeak=$medianpeak
best "export-doc NEW" "$cli" --settings "$settings" export-doc "$work/new/project.prk" "$work/out.docx"
docpeak=$medianpeak
ratio=$(echo "scale=4; $diffwall / $checkwall" | bc)
printf 'diff / check: %.2fx wall; median peak memory diff %s KB, export-doc %s KB\n' "$ratio" "$diffpeak" "$docpeak"
status=0
if [ "$(echo "$ratio > 2" | bc)" = 1 ]; then echo "diff takes more than twice check's time" >&2; status=1; fi
if [ "$diffpeak" -gt "$docpeak" ]; then echo "diff takes more memory than export-doc" >&2; status=1; fi
exit $status
