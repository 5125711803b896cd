# import-xlsx on workbooks that no spreadsheet program writes, made at test
# time by hostileworkbooks.py. The three that inflate to far more than they
# are each get a message naming them, under a limit of 2 GB of address
# space where LIMIT is set (a sanitizer's shadow memory needs far more),
# instead of running out of memory; the texts a table cannot take are
# refused by sheet and cell; a duplicated signal is reported and taken.
#
#   cmake -DCLI=... -DPYTHON=... -DGENERATOR=... -DDATA=... -DWORK=... [-DLIMIT=ON] -P hostileworkbooks.cmake

include(${CMAKE_CURRENT_LIST_DIR}/clitestsupport.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(name boards.pl cli.ini project.prk a.st b.st)
  file(COPY ${DATA}/${name} DESTINATION ${WORK})
endforeach()
run_in(${WORK} 0 ${PYTHON} ${GENERATOR} ${WORK})

set(limit)
if(LIMIT)
  set(limit sh -c "ulimit -v 2000000 && exec \"$0\" \"$@\"")
endif()

# expect_tables_unchanged(): a.st and b.st are those of the data folder.
function(expect_tables_unchanged)
  foreach(name a.st b.st)
    file(SHA256 ${DATA}/${name} want)
    file(SHA256 ${WORK}/${name} have)
    if(NOT want STREQUAL have)
      message(FATAL_ERROR "${name} was written")
    endif()
  endforeach()
endfunction()

# The workbooks refused whole, with the first limit each of them reaches.
set(shared "xl/worksheets/sheet.xml, строка 1: ячеек на листе больше 100000")
set(nested "xl/worksheets/sheet.xml, строка 1: элементы вложены глубже 64 уровней")
set(parts "xl/worksheets/sheet1.xml, строка 1: ячеек на листе больше 100000")
set(dtd "xl/worksheets/sheet1.xml, строка 1: книга с объявлением DTD не принимается")
foreach(book shared nested parts dtd)
  run_in(${WORK} 1 ${limit} ${CLI} --settings cli.ini import-xlsx project.prk ${book}.xlsx)
  expect_in_err("${book}.xlsx: ${${book}}")
  expect_tables_unchanged()
endforeach()

# The cells refused, nothing written.
set(control "управляющий символ U+0000 в позиции 3 не может стоять в тексте")
set(long "в ячейке 32768 знаков, а Excel вмещает не больше 32767")
set(formula "формула без вычисленного значения")
foreach(book control long formula)
  run_in(${WORK} 1 ${CLI} --settings cli.ini import-xlsx project.prk ${book}.xlsx)
  expect_out("Не принято:" "  Лист \"S1\", C3: ${${book}}")
  expect_in_err("${book}.xlsx: не принято ячеек: 1; таблицы не изменены")
  expect_tables_unchanged()
endforeach()

# A signal that another pin has: shown as the check shows it, and taken.
run_in(${WORK} 0 ${CLI} --settings cli.ini import-xlsx --dry-run project.prk duplicate.xlsx)
expect_out("Плата a.st (DI8), лист \"S1\":" "  X1/4: добавлен IN2"
           "  плата DI8 (a.st), разъём X1, контакт 4: сигнал \"IN2\" уже есть: плата DI8 (a.st), разъём X1, контакт 2")
