# Runs PROGRAM with ARGS (both with "|" between their words, so that an
# emulator and arguments holding ";" pass through) in the working folder and
# fails unless it exits with CODE and its standard error matches ERROR.
string(REPLACE "|" ";" command "${PROGRAM}|${ARGS}")
execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT "${result}" STREQUAL "${CODE}")
  message(FATAL_ERROR "exit ${result}, expected ${CODE}\n${out}${err}")
endif()
if(NOT err MATCHES "${ERROR}")
  message(FATAL_ERROR "standard error does not match \"${ERROR}\":\n${err}")
endif()
