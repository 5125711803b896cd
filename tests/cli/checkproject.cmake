# ezh-signals-cli check over the projects of tests/data/check: the faulty
# project prints its summary and exactly the expected problem lines and
# exits 1; the clean projects print only their summary and exit 0; a project
# with notes only passes, unless --strict.
#
#   cmake -DCLI=... -DDATA=... -P checkproject.cmake

include(${CMAKE_CURRENT_LIST_DIR}/clitestsupport.cmake)

# check(CODE ARG...): the check of the fixtures, with their settings.
macro(check code)
  run_in(${DATA} ${code} ${CLI} --settings cli.ini check ${ARGN})
endmacro()

function(expect_lines count)
  string(REGEX MATCHALL "\n" lines "${run_out}")
  list(LENGTH lines found)
  if(NOT found EQUAL count)
    message(FATAL_ERROR "expected ${count} lines, got:\n${run_out}")
  endif()
endfunction()

check(1 faulty.prk)
file(READ ${DATA}/expected-check.txt expected)
if(NOT run_out STREQUAL expected)
  message(FATAL_ERROR "check faulty.prk printed\n${run_out}\nexpected\n${expected}")
endif()
check(1 --strict faulty.prk)

foreach(project clean.prk canonly.prk)
  check(0 ${project})
  expect_lines(1)
  check(0 --strict ${project})
endforeach()

check(0 spare.prk)
expect_lines(2)
if(NOT run_out MATCHES "spare.prk: замечание: плата DI16 \\(spare_di16.st\\), разъём X1, свободных контактов: 2 \\(2, 4\\)\n$")
  message(FATAL_ERROR "check spare.prk printed\n${run_out}")
endif()
check(1 --strict spare.prk)
check(1 spare.prk faulty.prk)
check(1 --strict clean.prk spare.prk)
