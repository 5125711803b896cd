# ezh-signals-cli check over the projects of tests/data/check: the faulty
# project prints its summary and exactly the expected problem lines and
# exits 1; the clean projects print only their summary and exit 0; a project
# with notes only passes, unless --strict.
#
#   cmake -DCLI=... -DDATA=... -P checkproject.cmake

string(REPLACE "|" ";" CLI "${CLI}") # the emulator of a cross build, if any, in front
function(check code)
  execute_process(COMMAND ${CLI} --settings cli.ini check ${ARGN}
                  WORKING_DIRECTORY ${DATA} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL code)
    message(FATAL_ERROR "check ${ARGN}: exit ${result}, expected ${code}\n${out}${err}")
  endif()
  set(check_out "${out}" PARENT_SCOPE)
endfunction()

function(expect_lines count)
  string(REGEX MATCHALL "\n" lines "${check_out}")
  list(LENGTH lines found)
  if(NOT found EQUAL count)
    message(FATAL_ERROR "expected ${count} lines, got:\n${check_out}")
  endif()
endfunction()

check(1 faulty.prk)
file(READ ${DATA}/expected-check.txt expected)
if(NOT check_out STREQUAL expected)
  message(FATAL_ERROR "check faulty.prk printed\n${check_out}\nexpected\n${expected}")
endif()
check(1 --strict faulty.prk)

foreach(project clean.prk canonly.prk)
  check(0 ${project})
  expect_lines(1)
  check(0 --strict ${project})
endforeach()

check(0 spare.prk)
expect_lines(2)
if(NOT check_out MATCHES "spare.prk: замечание: плата DI16 \\(spare_di16.st\\), разъём X1, свободных контактов: 2 \\(2, 4\\)\n$")
  message(FATAL_ERROR "check spare.prk printed\n${check_out}")
endif()
check(1 --strict spare.prk)
check(1 spare.prk faulty.prk)
check(1 --strict clean.prk spare.prk)
