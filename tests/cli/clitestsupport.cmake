# Runs and checks shared by the command-line test scripts. CLI is the tool,
# with the emulator of a cross build, if any, in front ("|" between words).

string(REPLACE "|" ";" CLI "${CLI}")

# run_in(DIR CODE COMMAND...): runs COMMAND (a program and its arguments) in
# DIR and fails unless it exits with CODE; its standard output and error are
# kept in run_out and run_err. A run that takes over run_timeout seconds
# (120 unless the script sets it) has hung.
function(run_in dir code)
  if(NOT run_timeout)
    set(run_timeout 120)
  endif()
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${dir} RESULT_VARIABLE result OUTPUT_VARIABLE out
                  ERROR_VARIABLE err TIMEOUT ${run_timeout})
  if(NOT "${result}" STREQUAL "${code}")
    message(FATAL_ERROR "${ARGN}: exit ${result}, expected ${code}\n${out}${err}")
  endif()
  set(run_out "${out}" PARENT_SCOPE)
  set(run_err "${err}" PARENT_SCOPE)
endfunction()

# expect_in_err(TEXT): the standard error of the last run (run_err) holds TEXT.
function(expect_in_err text)
  string(FIND "${run_err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "standard error lacks \"${text}\":\n${run_err}")
  endif()
endfunction()

# expect_out(LINE...): each line stands as a whole line of the last output.
function(expect_out)
  foreach(line IN LISTS ARGN)
    string(FIND "\n${run_out}" "\n${line}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "output lacks the line \"${line}\":\n${run_out}")
    endif()
  endforeach()
endfunction()

# expect_unchanged(FILE): FILE still has the bytes saved by remember(FILE).
function(remember path)
  file(READ ${path} content HEX)
  set_property(GLOBAL PROPERTY "saved:${path}" "${content}")
endfunction()
function(expect_unchanged path)
  file(READ ${path} content HEX)
  get_property(saved GLOBAL PROPERTY "saved:${path}")
  if(NOT content STREQUAL saved)
    message(FATAL_ERROR "${path} was changed")
  endif()
endfunction()
