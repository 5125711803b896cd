#!/bin/bash
# A full disk fails every export with the system's reason and leaves the
# old output byte for byte, with no temporary file beside it; the workbook's
# message names the file. A full temporary folder does not matter to the
# Excel export, which writes nothing there. The disk is a
# small tmpfs mounted in a private mount namespace (unshare), so the test
# needs no root; where that is not allowed it is skipped (exit 77).
#
#   fulldisk.sh CLI BTB_DATA WORD_DATA WORK CMAKE
set -u
cli="$1" btb_data="$2" word_data="$3" work="$4" cmake="$5"

rm -rf "$work" && mkdir -p "$work/disk"
if ! unshare -rm true 2>/dev/null; then
    echo "no private mount namespace here: skipped"
    exit 77
fi

exec unshare -rm bash -euc '
cli="$1" btb_data="$2" word_data="$3" work="$4" cmake="$5"
mount -t tmpfs -o size=256k tmpfs "$work/disk"
cp -r "$btb_data" "$work/disk/btb" && cp "$btb_data/../boards.pl" "$work/disk/"
cp -r "$word_data" "$work/disk/word"
cd "$work/disk/btb"
"$cli" --settings settings.ini export-btb project.prk machine.btb
(cd ../word && "$cli" --settings cli.ini export-doc word.prk machine.docx)
(cd ../word && "$cli" --settings cli.ini export-pdf word.prk machine.pdf 2>/dev/null)
(cd ../word && "$cli" --settings cli.ini export-xlsx word.prk machine.xlsx)
cp machine.btb "$work/before.btb" && cp ../word/machine.docx "$work/before.docx"
cp ../word/machine.pdf "$work/before.pdf" && cp ../word/machine.xlsx "$work/before.xlsx"
# Fill the disk to the last byte but one page, which the lock file of the
# table takes: the new content then has no room.
dd if=/dev/zero of=spare bs=4k count=1 2>/dev/null
dd if=/dev/zero of=filler bs=4k 2>/dev/null || true
dd if=/dev/zero of=filler2 bs=1 2>/dev/null || true
rm spare

fail=0
for run in "btb:export-btb project.prk machine.btb --on-existing yes --add" "word:export-doc word.prk machine.docx" \
           "word:export-pdf word.prk machine.pdf" "word:export-xlsx word.prk machine.xlsx"; do
    dir="${run%%:*}"; args="${run#*:}"
    settings=settings.ini; [ "$dir" = word ] && settings=cli.ini
    set +e
    err=$(cd "../$dir" && "$cli" --settings "$settings" $args 2>&1)
    code=$?
    set -e
    if [ "$code" -ne 1 ]; then echo "$args: exit $code, expected 1: $err"; fail=1; fi
    case "$err" in
        # Russian where the Qt translation is installed, else English.
        *"No space left on device"* | *"Нет свободного места на устройстве"*) ;;
        *) echo "$args: the reason is not named: $err"; fail=1 ;;
    esac
done
cmp machine.btb "$work/before.btb" || { echo "machine.btb changed"; fail=1; }
cmp ../word/machine.docx "$work/before.docx" || { echo "machine.docx changed"; fail=1; }
cmp ../word/machine.pdf "$work/before.pdf" || { echo "machine.pdf changed"; fail=1; }
cmp ../word/machine.xlsx "$work/before.xlsx" || { echo "machine.xlsx changed"; fail=1; }
case "$err" in *machine.xlsx*) ;; *) echo "the workbook is not named: $err"; fail=1 ;; esac
leftovers=$(ls -A . ../word | grep -E "\.lock$|machine\.(btb|docx|pdf|xlsx)\." || true)
[ -z "$leftovers" ] || { echo "left behind: $leftovers"; fail=1; }
# The full disk as the temporary folder (/tmp too, unless the test works
# there), the workbook written elsewhere: complete, its parts as those of
# the one written before.
mkdir "$work/roomy" "$work/before" "$work/after"
case "$(realpath "$work")/" in /tmp/*) ;; *) mount --bind "$work/disk" /tmp ;; esac
set +e
err=$(cd ../word && TMPDIR="$work/disk" "$cli" --settings cli.ini export-xlsx word.prk "$work/roomy/machine.xlsx" 2>&1)
code=$?
set -e
if [ "$code" -ne 0 ]; then echo "export-xlsx with a full temporary folder: exit $code: $err"; fail=1; fi
(cd "$work/before" && "$cmake" -E tar xf "$work/before.xlsx")
(cd "$work/after" && "$cmake" -E tar xf "$work/roomy/machine.xlsx") || fail=1
diff -rq -x core.xml "$work/before" "$work/after" || { echo "the parts differ"; fail=1; }
exit $fail
' bash "$cli" "$btb_data" "$word_data" "$work" "$cmake"
