# A generated project exported twice (replacing, then adding with every
# existing entry overwritten) and read back by Python's configparser, the way
# a controller reads an INI file: every bit must name a driver of "Drivers",
# every driver a type of "Type driver".
#
#   cmake -DCLI=... -DGENERATE=... -DPYTHON=... -DCHECKER=... -DWORK=... -P generatedbtb.cmake

include(${CMAKE_CURRENT_LIST_DIR}/clitestsupport.cmake)

# step(COMMAND...): a command that must succeed.
macro(step)
  run_in(. 0 ${ARGN})
endmacro()

string(REPLACE "|" ";" GENERATE "${GENERATE}")
file(REMOVE_RECURSE ${WORK})
step(${GENERATE} project ${WORK}/project --boards 12 --connectors 4 --pins 20)
set(cli ${CLI} --settings ${WORK}/project/settings.ini export-btb ${WORK}/project/project.prk ${WORK}/machine.btb)
step(${cli} --panel-kind 2)
step(${PYTHON} ${CHECKER} ${WORK}/machine.btb)
step(${cli} --add --on-existing yes)
step(${PYTHON} ${CHECKER} ${WORK}/machine.btb)
