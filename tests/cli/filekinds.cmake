# A project row names its signal table in capitals, as Windows lets it
# ("STANOK1_DI32.ST"): check, export-btb and export-xlsx all read that
# table, and a row naming a file that is no table is reported by each,
# never skipped without a word.
#
#   cmake -DCLI=... -DDATA=... -DWORK=... -P filekinds.cmake

include(${CMAKE_CURRENT_LIST_DIR}/clitestsupport.cmake)

macro(run code)
  run_in(${WORK} ${code} ${CLI} --settings settings.ini ${ARGN})
endmacro()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(name can.st do8.st sys.txt tokar.txt bosch.txt)
  file(COPY ${DATA}/cli/${name} DESTINATION ${WORK})
endforeach()
file(COPY ${DATA}/boards.pl DESTINATION ${WORK})
file(COPY_FILE ${DATA}/cli/di16.st ${WORK}/STANOK1_DI32.ST)
file(WRITE ${WORK}/notes.txt "not a table\n")
file(WRITE ${WORK}/settings.ini "[TMainForm]\nPlataFileName=boards.pl\nPultTokarFileName=tokar.txt\n"
                                "PultBoshFileName=bosch.txt\nSysFileName=sys.txt\n")
file(WRITE ${WORK}/upper.prk "Upper\n3\n4\nDI16?STANOK1_DI32.ST?300\nDO8?do8.st?320\nDO8?notes.txt?330\n"
                             "2\nCAN-IO?can.st?\n1;2;0;0;0;0;\n")

# The check looks into the table's pins; the row naming notes.txt is a problem.
run(1 check upper.prk)
expect_out("upper.prk: замечание: плата DI16 (STANOK1_DI32.ST), разъём X1, свободных контактов: 1 (3)"
           "upper.prk: ошибка: стойка, строка 3: файл notes.txt не найден или не является файлом сигналов (.st)")
expect_in_err("notes.txt: не файл сигналов (.st), плата пропущена")

run(0 export-btb upper.prk ${WORK}/upper.btb)
expect_in_err("notes.txt: не файл сигналов (.st), плата пропущена")
file(READ ${WORK}/upper.btb btb)
foreach(line "In_DI16=STOJK,0,768,16,0" "Out_DO8=STOJK,1,800,8,0")
  string(FIND "${btb}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "upper.btb lacks ${line}")
  endif()
endforeach()

# The workbook is written only when every row has its table.
run(1 export-xlsx upper.prk ${WORK}/upper.xlsx)
expect_in_err("notes.txt: не файл сигналов (.st), плата пропущена")
file(WRITE ${WORK}/upper.prk "Upper\n3\n3\nDI16?STANOK1_DI32.ST?300\nDO8?do8.st?320\n2\nCAN-IO?can.st?\n1;2;0;0;0;0;\n")
run(0 export-xlsx upper.prk ${WORK}/upper.xlsx)
file(ARCHIVE_EXTRACT INPUT ${WORK}/upper.xlsx DESTINATION ${WORK}/unpacked)
file(READ ${WORK}/unpacked/xl/workbook.xml workbook)
string(FIND "${workbook}" "<sheet name=\"STOJK DI16\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "upper.xlsx has no sheet of STANOK1_DI32.ST:\n${workbook}")
endif()
