# A generated project exported twice (replacing, then adding with every
# existing entry overwritten) and read back by Python's configparser, the way
# a controller reads an INI file: every bit must name a driver of "Drivers",
# every driver a type of "Type driver".
#
#   cmake -DCLI=... -DGENERATE=... -DPYTHON=... -DCHECKER=... -DWORK=... -P generatedbtb.cmake

string(REPLACE "|" ";" CLI "${CLI}") # the emulator of a cross build, if any, in front
string(REPLACE "|" ";" GENERATE "${GENERATE}")
file(REMOVE_RECURSE ${WORK})
function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN}: exit ${result}\n${out}${err}")
  endif()
endfunction()

step(${GENERATE} project ${WORK}/project --boards 12 --connectors 4 --pins 20)
set(cli ${CLI} --settings ${WORK}/project/settings.ini export-btb ${WORK}/project/project.prk ${WORK}/machine.btb)
step(${cli} --panel-kind 2)
step(${PYTHON} ${CHECKER} ${WORK}/machine.btb)
step(${cli} --add --on-existing yes)
step(${PYTHON} ${CHECKER} ${WORK}/machine.btb)
