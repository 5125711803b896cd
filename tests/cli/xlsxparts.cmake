# export-xlsx of the small import fixture, as a project and as one table:
# the workbook's parts, in the zip's order, are exactly those of the
# fixture (EXPECTED/project, EXPECTED/table), but for the creation time in
# docProps/core.xml. The table's fixture leaves out the theme, which is the
# project's.
#
#   cmake -DCLI=... -DDATA=... -DEXPECTED=... -DWORK=... -P xlsxparts.cmake

include(${CMAKE_CURRENT_LIST_DIR}/clitestsupport.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(leading "[Content_Types].xml" "_rels/.rels" "xl/_rels/workbook.xml.rels")
set(trailing xl/workbook.xml xl/theme/theme1.xml xl/styles.xml docProps/core.xml docProps/app.xml)

# The creation time, the one thing that differs from run to run.
function(without_time text out)
  string(REGEX REPLACE "[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9]Z" "TIME" text
                       "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# expect_parts(WORKBOOK FIXTURE SHEETS): the parts of WORKBOOK, its SHEETS
# sheets between the leading and the trailing parts, match FIXTURE.
function(expect_parts workbook fixture sheets)
  set(parts ${leading})
  foreach(n RANGE 1 ${sheets})
    list(APPEND parts xl/worksheets/sheet${n}.xml)
  endforeach()
  list(APPEND parts ${trailing})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${workbook} OUTPUT_VARIABLE listed RESULT_VARIABLE failed)
  string(REGEX REPLACE "\n$" "" listed "${listed}")
  string(REPLACE "\n" ";" listed "${listed}")
  if(failed OR NOT listed STREQUAL parts)
    message(FATAL_ERROR "${workbook}: the parts are\n${listed}\nnot\n${parts}")
  endif()
  set(unpacked ${WORK}/unpacked)
  file(REMOVE_RECURSE ${unpacked})
  file(ARCHIVE_EXTRACT INPUT ${workbook} DESTINATION ${unpacked})
  foreach(part IN LISTS parts)
    set(expected ${fixture}/${part})
    if(NOT EXISTS ${expected})
      set(expected ${EXPECTED}/project/${part})
    endif()
    file(READ ${expected} want)
    file(READ ${unpacked}/${part} got)
    if(part STREQUAL "docProps/core.xml")
      without_time("${want}" want)
      without_time("${got}" got)
    endif()
    if(NOT got STREQUAL want)
      message(FATAL_ERROR "${workbook}: ${part} differs from ${expected}:\n${got}")
    endif()
  endforeach()
endfunction()

run_in(${DATA} 0 ${CLI} --settings cli.ini export-xlsx project.prk ${WORK}/project.xlsx)
expect_parts(${WORK}/project.xlsx ${EXPECTED}/project 3)
run_in(${DATA} 0 ${CLI} --settings cli.ini export-xlsx a.st ${WORK}/table.xlsx)
expect_parts(${WORK}/table.xlsx ${EXPECTED}/table 1)
