# export-xlsx over the small Word fixture: a project and a single table as
# workbooks (read back from the zip), a missing board file and a folder
# that does not exist write nothing, and a wrong call is a usage error.
#
#   cmake -DCLI=... -DDATA=... -DWORK=... -P exportxlsx.cmake

include(${CMAKE_CURRENT_LIST_DIR}/clitestsupport.cmake)

# run(CODE ARG...): the tool with the fixture's settings, in its folder.
macro(run code)
  run_in(${DATA} ${code} ${CLI} --settings cli.ini ${ARGN})
endmacro()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# expect_part(WORKBOOK PART TEXT...): the unpacked PART of WORKBOOK holds every TEXT.
function(expect_part workbook part)
  set(unpacked ${WORK}/unpacked)
  file(REMOVE_RECURSE ${unpacked})
  file(ARCHIVE_EXTRACT INPUT ${workbook} DESTINATION ${unpacked})
  file(READ ${unpacked}/${part} content)
  foreach(text IN LISTS ARGN)
    string(FIND "${content}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${workbook}: ${part} lacks \"${text}\":\n${content}")
    endif()
  endforeach()
endfunction()

run(0 export-xlsx word.prk ${WORK}/word.xlsx)
expect_part(${WORK}/word.xlsx xl/workbook.xml "name=\"Проект\"" "name=\"STOJK IN4\"" "name=\"STOJK REL2\"")
expect_part(${WORK}/word.xlsx xl/worksheets/sheet2.xml "<t>in4.st</t>" "<t>Разъём</t>" "<t>Текст 2</t>")
# a second run replaces the workbook
run(0 export-xlsx word.prk ${WORK}/word.xlsx)

run(0 export-xlsx in4.st ${WORK}/in4.xlsx)
expect_part(${WORK}/in4.xlsx xl/workbook.xml "name=\"IN4\"")

run(1 export-xlsx missing.prk ${WORK}/missing.xlsx)
expect_in_err("missing.xlsx: книга не записана")
if(EXISTS ${WORK}/missing.xlsx)
  message(FATAL_ERROR "a run without all its boards wrote a workbook")
endif()

run(1 export-xlsx word.prk ${WORK}/no/such/dir/out.xlsx)
expect_in_err("no/such/dir/out.xlsx: не удаётся записать файл")

run(2 export-xlsx word.prk)
run(2 export-xlsx word.prk ${WORK}/a.xlsx --add)

file(GLOB leftovers ${WORK}/*.xlsx.*)
if(leftovers)
  message(FATAL_ERROR "export-xlsx left ${leftovers}")
endif()
