# ezh-signals-cli check over the projects of tests/data/check: the faulty
# project prints its summary and exactly the expected problem lines and
# exits 1; the clean projects print only their summary and exit 0.
#
#   cmake -DCLI=... -DDATA=... -P checkproject.cmake

function(check code project)
  execute_process(COMMAND ${CLI} --settings cli.ini check ${project}
                  WORKING_DIRECTORY ${DATA} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL code)
    message(FATAL_ERROR "check ${project}: exit ${result}, expected ${code}\n${out}${err}")
  endif()
  set(check_out "${out}" PARENT_SCOPE)
endfunction()

check(1 faulty.prk)
file(READ ${DATA}/expected-check.txt expected)
if(NOT check_out STREQUAL expected)
  message(FATAL_ERROR "check faulty.prk printed\n${check_out}\nexpected\n${expected}")
endif()

foreach(project clean.prk canonly.prk)
  check(0 ${project})
  string(REGEX MATCHALL "\n" lines "${check_out}")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "check ${project} should print its summary only:\n${check_out}")
  endif()
endforeach()
