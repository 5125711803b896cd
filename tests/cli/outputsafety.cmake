# Where the exports may write, and what a failed run leaves behind:
# outputs that are no regular file or that are one of the run's inputs are
# refused before anything is read or written; a run that cannot read its
# signal files, or exports no board at all, writes nothing; two runs adding
# to one table at the same time both get their entries in.
#
#   cmake -DCLI=... -DBTB_DATA=... -DWORD_DATA=... -DDIFF_DATA=... -DWORK=... -P outputsafety.cmake

include(${CMAKE_CURRENT_LIST_DIR}/clitestsupport.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# Copies of the fixtures: some cases aim the output at them.
file(COPY ${BTB_DATA}/ DESTINATION ${WORK}/btb)
file(COPY ${BTB_DATA}/../boards.pl DESTINATION ${WORK})
file(COPY ${WORD_DATA}/ DESTINATION ${WORK}/word)
file(COPY ${DIFF_DATA}/ DESTINATION ${WORK}/diff)
set(btb ${WORK}/btb)
set(word ${WORK}/word)
set(diff ${WORK}/diff)

# run(DIR SETTINGS CODE ARGS...): the tool in DIR with the settings file;
# CODE is the exit status it must give; standard error is left in run_err.
macro(run dir settings code)
  run_in(${dir} ${code} ${CLI} --settings ${settings} ${ARGN})
endmacro()

# expect_no_leftovers(DIR): no lock, temporary or half-written output in DIR.
function(expect_no_leftovers dir)
  file(GLOB leftovers ${dir}/*.lock ${dir}/*.btb.* ${dir}/*.docx.* ${dir}/*.pdf.* ${dir}/*.xlsx.*)
  if(leftovers)
    message(FATAL_ERROR "a failed run left ${leftovers}")
  endif()
endfunction()

# Outputs that are no regular file.
file(MAKE_DIRECTORY ${WORK}/folder.btb)
set(special ${WORK}/folder.btb)
if(NOT TARGET_WINDOWS)
  execute_process(COMMAND mkfifo ${WORK}/fifo.btb RESULT_VARIABLE fifo_failed)
  if(NOT fifo_failed)
    list(APPEND special ${WORK}/fifo.btb)
  endif()
  list(APPEND special /dev/null /dev/zero /dev/full)
  # A device node of our own, where the test may make one.
  execute_process(COMMAND mknod ${WORK}/null.docx c 1 3 RESULT_VARIABLE mknod_failed ERROR_QUIET)
  if(NOT mknod_failed)
    list(APPEND special ${WORK}/null.docx)
  endif()
endif()
foreach(output IN LISTS special)
  run(${btb} settings.ini 1 export-btb project.prk ${output})
  expect_in_err("${output}: ")
  run(${word} cli.ini 1 export-doc word.prk ${output})
  expect_in_err("${output}: ")
  run(${word} cli.ini 1 export-pdf word.prk ${output})
  expect_in_err("${output}: ")
  run(${word} cli.ini 1 export-xlsx word.prk ${output})
  expect_in_err("${output}: ")
  if(NOT IS_DIRECTORY ${output} AND NOT EXISTS ${output})
    message(FATAL_ERROR "${output} is gone")
  endif()
endforeach()
if(EXISTS ${WORK}/null.docx AND NOT mknod_failed)
  file(READ ${WORK}/null.docx nothing)
  if(NOT nothing STREQUAL "")
    message(FATAL_ERROR "the device node was replaced")
  endif()
endif()

# A lock file that is no regular file is refused by name at once, never
# read: a pipe would block for ever, /dev/zero would never end.
if(NOT TARGET_WINDOWS)
  set(run_timeout 20)
  execute_process(COMMAND mkfifo ${btb}/piped.btb.lock RESULT_VARIABLE fifo_failed)
  file(CREATE_LINK /dev/zero ${btb}/zero.btb.lock SYMBOLIC)
  set(outputs zero.btb)
  if(NOT fifo_failed)
    list(APPEND outputs piped.btb)
  endif()
  foreach(output IN LISTS outputs)
    run(${btb} settings.ini 1 export-btb project.prk ${output})
    expect_in_err("${output}.lock: файл блокировки — не обычный файл")
    if(EXISTS ${btb}/${output})
      message(FATAL_ERROR "${output} was written beside a lock that is no regular file")
    endif()
    file(REMOVE ${btb}/${output}.lock)
  endforeach()
  unset(run_timeout)
endif()

# Outputs that are one of the inputs, spelt as they come.
file(CREATE_LINK ${btb}/sys.txt ${btb}/sys-link.btb SYMBOLIC)
foreach(output project.prk di16.st ../boards.pl tokar.txt sys.txt settings.ini ./sys.txt sys-link.btb)
  remember(${btb}/${output})
  run(${btb} settings.ini 1 export-btb project.prk ${output})
  expect_in_err("${output}: ")
  expect_unchanged(${btb}/${output})
endforeach()
foreach(output word.prk in4.st boards.pl cli.ini ./word.prk)
  remember(${word}/${output})
  run(${word} cli.ini 1 export-doc word.prk ${output})
  expect_in_err("${output}: ")
  expect_unchanged(${word}/${output})
  run(${word} cli.ini 1 export-pdf word.prk ${output})
  expect_in_err("${output}: ")
  expect_unchanged(${word}/${output})
  run(${word} cli.ini 1 export-xlsx word.prk ${output})
  expect_in_err("${output}: ")
  expect_unchanged(${word}/${output})
endforeach()
# export-xlsx of one table: its inputs are the table and the settings' files
foreach(output in4.st boards.pl cli.ini ./in4.st)
  remember(${word}/${output})
  run(${word} cli.ini 1 export-xlsx in4.st ${output})
  expect_in_err("${output}: ")
  expect_unchanged(${word}/${output})
endforeach()
# export-pdf --changed-since reads the old project and its tables too
# (old.st and b.st belong to old.prk alone).
foreach(output old.prk old.st b.st ./old.st new.st)
  remember(${diff}/${output})
  run(${diff} cli.ini 1 export-pdf new2.prk ${output} --changed-since old.prk)
  expect_in_err("${output}: ")
  expect_unchanged(${diff}/${output})
endforeach()
expect_no_leftovers(${btb})
expect_no_leftovers(${word})
expect_no_leftovers(${diff})

# A good table, then runs that must leave it alone.
run(${btb} settings.ini 0 export-btb project.prk machine.btb)
remember(${btb}/machine.btb)

# A signal file that cannot be read: nothing is written.
file(WRITE ${btb}/nosys.ini "[TMainForm]\nPlataFileName=../boards.pl\nPultTokarFileName=tokar.txt\nSysFileName=gone.txt\n")
file(WRITE ${btb}/foldersys.ini "[TMainForm]\nPlataFileName=../boards.pl\nPultTokarFileName=tokar.txt\nSysFileName=.\n")
file(WRITE ${btb}/nopanel.ini "[TMainForm]\nPlataFileName=../boards.pl\nSysFileName=sys.txt\n")
foreach(settings nosys.ini foldersys.ini nopanel.ini)
  run(${btb} ${settings} 1 export-btb project.prk machine.btb)
  expect_unchanged(${btb}/machine.btb)
endforeach()

# No board of the project has its table: nothing is written.
file(READ ${btb}/project.prk prk)
string(REPLACE ".st" ".gone.st" prk "${prk}")
file(WRITE ${btb}/gone.prk "${prk}")
run(${btb} settings.ini 1 export-btb gone.prk machine.btb)
expect_unchanged(${btb}/machine.btb)
run(${btb} settings.ini 1 export-btb gone.prk fresh.btb)
if(EXISTS ${btb}/fresh.btb)
  message(FATAL_ERROR "a run without a single board wrote fresh.btb")
endif()
expect_no_leftovers(${btb})

# Two runs adding to one table at once: the lock serialises them, so the
# entries of both projects are there every time.
file(WRITE ${btb}/first.prk "one\r\n1\r\n2\r\nDI16?di16.st?300\r\n")
file(WRITE ${btb}/second.prk "two\r\n1\r\n2\r\nDO8?do8.st?320\r\n")
foreach(trial RANGE 1 8)
  file(REMOVE ${btb}/shared.btb)
  execute_process(COMMAND ${CLI} --settings settings.ini export-btb --add first.prk shared.btb --on-existing yes
                  COMMAND ${CLI} --settings settings.ini export-btb --add second.prk shared.btb --on-existing yes
                  WORKING_DIRECTORY ${btb} RESULTS_VARIABLE results ERROR_VARIABLE err TIMEOUT 60)
  if(NOT results STREQUAL "0;0")
    message(FATAL_ERROR "two runs: exit ${results}\n${err}")
  endif()
  file(READ ${btb}/shared.btb table)
  foreach(driver In_DI16 Out_DO8)
    string(FIND "${table}" "${driver}=" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "trial ${trial}: ${driver} was lost\n${table}")
    endif()
  endforeach()
endforeach()
