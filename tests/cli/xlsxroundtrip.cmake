# The workbook of export-xlsx read back by import-xlsx: without edits nothing
# changes (the sample project and a generated one of 200 boards); where
# LibreOffice and openpyxl are installed, a few cells changed by a script and
# the workbook saved again by LibreOffice's own writer come back as exactly
# those changes, and LibreOffice's CSV of a board sheet shows the pin texts
# as `show` prints them.
#
#   cmake -DCLI=... -DGENERATE=... -DSAMPLES=... -DWORK=...
#         [-DSOFFICE=... -DPYTHON=...] -P xlsxroundtrip.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SAMPLES} DESTINATION ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/clitestsupport.cmake)
string(REPLACE "|" ";" GENERATE "${GENERATE}")
set(run_timeout 300) # LibreOffice starts slowly on a busy machine

# run(CODE COMMAND...): in the scratch folder.
macro(run code)
  run_in(${WORK} ${code} ${ARGN})
endmacro()

function(expect_no_change settings project book)
  run(0 ${CLI} --settings ${settings} export-xlsx ${project} ${book})
  run(0 ${CLI} --settings ${settings} import-xlsx --dry-run ${project} ${book})
  if(NOT run_out STREQUAL "Изменений нет.\n")
    message(FATAL_ERROR "${book}: exported and read back unedited, yet:\n${run_out}")
  endif()
endfunction()

expect_no_change(samples/project/cli.ini samples/project/stanok1.prk sample.xlsx)
run(0 ${GENERATE} project generated --boards 200)
expect_no_change(generated/settings.ini generated/project.prk generated.xlsx)

if(NOT SOFFICE OR NOT PYTHON)
  message(STATUS "LibreOffice or openpyxl missing: the LibreOffice round trip is not tried")
  return()
endif()
set(office ${SOFFICE} -env:UserInstallation=file://${WORK}/office-profile --headless)

# Two cells of the first board sheet changed by openpyxl, then the workbook
# converted by LibreOffice (its own writer: shared strings, its own styles).
file(WRITE ${WORK}/edit.py "import openpyxl, sys
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[1]
columns = {cell.value: cell.column for cell in sheet[2]}
sheet.cell(row=3, column=columns['Сигнал']).value = 'NEW_SIGNAL'
sheet.cell(row=4, column=columns['Комментарий']).value = 'поправлено в Calc'
book.save(sys.argv[2])
")
run(0 ${PYTHON} edit.py sample.xlsx edited.xlsx)
run(0 ${office} --convert-to xlsx --outdir calc edited.xlsx)
run(0 ${CLI} --settings samples/project/cli.ini import-xlsx --dry-run samples/project/stanok1.prk calc/edited.xlsx)
string(REGEX MATCHALL "\n  [^\n]*" changes "\n${run_out}")
list(LENGTH changes count)
if(NOT count EQUAL 2 OR NOT run_out MATCHES "→ NEW_SIGNAL\n" OR NOT run_out MATCHES "→ поправлено в Calc\n")
  message(FATAL_ERROR "the workbook saved by LibreOffice should bring exactly the two edits:\n${run_out}")
endif()

# LibreOffice's CSV (UTF-8, every cell as shown) of the first board sheet:
# from its third row, the first five columns are the pins as `show` prints them.
run(0 ${office} --convert-to "csv:Text - txt - csv (StarCalc):9,34,76,1,,0,false,false,true,false,false,2"
    --outdir csv sample.xlsx)
file(GLOB sheets ${WORK}/csv/*.csv)
list(SORT sheets)
list(GET sheets 0 sheet)
file(STRINGS ${sheet} rows ENCODING UTF-8)
file(WRITE ${WORK}/table.py "import openpyxl, sys
print(openpyxl.load_workbook(sys.argv[1]).worksheets[1]['D1'].value)
")
run(0 ${PYTHON} table.py sample.xlsx)
string(STRIP "${run_out}" table)
run(0 ${CLI} --settings samples/project/cli.ini show ${table})
string(REGEX MATCHALL "\n[^\t\n]*\t[^\n]*" pins "\n${run_out}")
list(LENGTH pins pinCount)
list(SUBLIST rows 2 ${pinCount} shown)
set(index 0)
foreach(row IN LISTS shown)
  list(GET pins ${index} pin)
  string(SUBSTRING "${pin}" 1 -1 pin)
  string(REGEX MATCH "^[^\t]*\t[^\t]*\t[^\t]*\t[^\t]*\t[^\t]*" row5 "${row}\t\t\t\t\t")
  string(REGEX REPLACE "\"" "" row5 "${row5}")
  if(NOT row5 STREQUAL pin)
    message(FATAL_ERROR "${sheet}: row ${index} shows \"${row5}\", the table holds \"${pin}\"")
  endif()
  math(EXPR index "${index} + 1")
endforeach()
