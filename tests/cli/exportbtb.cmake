# ezh-signals-cli export-btb over the fixture project of tests/data/btb/cli:
# the replacing and the adding run give exactly the expected tables, and the
# failures give their exit status without touching the output.
#
#   cmake -DCLI=... -DDATA=... -DWORK=... -P exportbtb.cmake

include(${CMAKE_CURRENT_LIST_DIR}/clitestsupport.cmake)

# run(CODE ARGS...): runs the tool in the fixture folder; CODE is the exit
# status it must give. Its standard error is left in run_err.
macro(run code)
  run_in(${DATA} ${code} ${CLI} --settings settings.ini ${ARGN})
endmacro()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect_same actual expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${actual} ${expected} RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${actual} differs from ${expected}")
  endif()
endfunction()

set(out ${WORK}/machine.btb)
run(0 export-btb project.prk ${out} --panel-kind 2)
expect_same(${out} ${DATA}/expected-save.btb)
expect_in_err("missing.st: ")
expect_in_err("can.st (CAN-IO), разъём X1, контакт 3: \"A=B\"")

run(0 export-btb --add project.prk ${out} --on-existing yes)
expect_same(${out} ${DATA}/expected-add.btb)

# Usage errors
run(2 export-btb project.prk)
run(2 export-btb project.prk ${out} --panel-kind 7)
run(2 export-btb project.prk ${out} --on-existing maybe)
run(2 export-btb project.prk ${out} --bogus)

# Input and output failures leave the table as it was.
run(1 export-btb nowhere.prk ${out})
expect_in_err("nowhere.prk")
run(1 export-btb broken.prk ${out})
expect_in_err("bad.st:2:")
expect_same(${out} ${DATA}/expected-add.btb)
run(1 export-btb project.prk ${WORK}/no/such/folder/machine.btb)
expect_in_err("${WORK}/no/such/folder/machine.btb")
if(EXISTS ${WORK}/no)
  message(FATAL_ERROR "a failed export created ${WORK}/no")
endif()
