# ezh-signals-cli import-xlsx over the small project of tests/data/xlsx, in
# a copy of its own: the preview, --dry-run, all or nothing when a cell is
# refused, and the real write with its backups.
#
#   cmake -DCLI=... -DDATA=... -DWORK=... [-DTARGET_WINDOWS=ON] -P importxlsx.cmake

include(${CMAKE_CURRENT_LIST_DIR}/clitestsupport.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(name boards.pl cli.ini project.prk twice.prk a.st b.st edit.xlsx refused.xlsx libreoffice.xlsx twice.xlsx)
  file(COPY ${DATA}/${name} DESTINATION ${WORK})
endforeach()

# run(CODE ARG...): the tool with the fixtures' settings, in the copy of them.
macro(run code)
  run_in(${WORK} ${code} ${CLI} --settings cli.ini ${ARGN})
endmacro()

# expect_tables_unchanged(): the tables are what the data folder holds, byte for byte, and no backup was made.
function(expect_tables_unchanged)
  foreach(name a.st b.st)
    file(SHA256 ${DATA}/${name} want)
    file(SHA256 ${WORK}/${name} have)
    if(NOT want STREQUAL have OR EXISTS ${WORK}/${name}.bak)
      message(FATAL_ERROR "${name} was written")
    endif()
  endforeach()
endfunction()

set(preview "Плата a.st (DI8), лист \"СТОЙКА DI8\":" "  X1/1: IN1 → IN9" "  X1/2: комментарий: (пусто) → провод"
            "Плата b.st (DO4), лист \"СТОЙКА DO4\":" "  X2/2: добавлен OUT2")
# exactly the edits, nothing else; the same for the workbook LibreOffice saved
# (shared strings, the new signal a formula with its computed value)
list(JOIN preview "\n" whole)
foreach(book edit.xlsx libreoffice.xlsx)
  run(0 import-xlsx --dry-run project.prk ${book})
  if(NOT run_out STREQUAL "${whole}\n")
    message(FATAL_ERROR "${book}: the preview is not exactly the edits:\n${run_out}")
  endif()
endforeach()
expect_tables_unchanged()

# one refused cell: the preview names it, nothing is written
run(1 import-xlsx project.prk refused.xlsx)
expect_out("Не принято:" "  Лист \"СТОЙКА DI8\", C5: сигнал постоянной цепи \"+24V\" не меняется")
expect_in_err("refused.xlsx: не принято ячеек: 1; таблицы не изменены")
expect_tables_unchanged()

run(2 import-xlsx project.prk)
run(2 import-xlsx --force project.prk edit.xlsx)
run(1 import-xlsx project.prk missing.xlsx)
expect_in_err("missing.xlsx")
expect_tables_unchanged()

# two rows of one table ("a.st", "./a.st"), a change on each one's sheet:
# the second sheet is refused, since its write would lose the first's
run(1 import-xlsx twice.prk twice.xlsx)
expect_out("Не принято:")
string(FIND "${run_out}" "  Лист \"a снова\", D1: файл ./a.st - тот же файл, что a.st, уже прочитанный с листа \"a\"; лист не принят\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the second sheet of a.st is not refused:\n${run_out}")
endif()
expect_tables_unchanged()

# a table's lock file that is no regular file is refused by name at once,
# never read: a pipe would block for ever, /dev/zero would never end
if(NOT TARGET_WINDOWS)
  set(run_timeout 20)
  execute_process(COMMAND mkfifo ${WORK}/a.st.lock RESULT_VARIABLE fifo_failed)
  if(NOT fifo_failed)
    run(1 import-xlsx project.prk edit.xlsx)
    expect_in_err("a.st.lock: файл блокировки — не обычный файл")
    expect_tables_unchanged()
    file(REMOVE ${WORK}/a.st.lock)
  endif()
  file(CREATE_LINK /dev/zero ${WORK}/b.st.lock SYMBOLIC)
  run(1 import-xlsx project.prk edit.xlsx)
  expect_in_err("b.st.lock: файл блокировки — не обычный файл")
  expect_tables_unchanged()
  file(REMOVE ${WORK}/b.st.lock)
  unset(run_timeout)
endif()

# the real run: both tables written, each with the backup of what it was
run(0 import-xlsx project.prk edit.xlsx)
expect_out(${preview})
foreach(name a.st b.st)
  file(SHA256 ${DATA}/${name} want)
  file(SHA256 ${WORK}/${name}.bak have)
  if(NOT want STREQUAL have)
    message(FATAL_ERROR "${name}.bak is not the table before the import")
  endif()
endforeach()
run(0 show a.st)
expect_out("X1	1	IN9	a	c1" "X1	2	IN2		провод")
# and the same workbook again changes nothing more
run(0 import-xlsx project.prk edit.xlsx)
expect_out("Изменений нет.")

# code page 1251 text that is valid UTF-8 by chance ("Р№" are the bytes of
# "й") in a table of ours with no other letters: read as written, with a
# warning naming the line
string(ASCII 208 185 pair)
file(READ ${WORK}/b.st table)
string(REPLACE "\r\n" "\n" table "${table}") # file(READ) may keep or drop the CR
string(REPLACE "\n" "\r\n" table "${table}")
string(REPLACE "OUT1@" "OUT1${pair}@" table "${table}")
file(WRITE ${WORK}/b.st "${table}")
run(0 check b.st)
expect_in_err("b.st:8: \"Р№\" может быть буквой \"й\" в кодировке UTF-8; файл прочитан в кодировке Windows-1251")
run(0 show b.st)
expect_out("X2	1	OUT1Р№		")
