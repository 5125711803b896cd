# Checks shared by the command-line test scripts.

# expect_in_err(TEXT): the standard error of the last run (run_err) holds TEXT.
function(expect_in_err text)
  string(FIND "${run_err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "standard error lacks \"${text}\":\n${run_err}")
  endif()
endfunction()
