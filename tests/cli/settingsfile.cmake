# ezh-signals-cli --settings FILE: a settings file written by hand, whose
# paths hold any character the file system allows, and the messages about
# its settings, each naming the settings file and the key.
#
#   cmake -DCLI=... -DSAMPLES=<samples folder> -DWORK=<scratch folder> -P settingsfile.cmake

string(REPLACE "|" ";" CLI "${CLI}") # the emulator of a cross build, if any, in front
string(ASCII 59 semicolon)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(table "${SAMPLES}/project/stanok1_di32.st")

# run(settings-file code): runs check of one signal table, sets out and err
function(run settings code)
  execute_process(COMMAND ${CLI} --settings "${settings}" check "${table}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL code)
    message(FATAL_ERROR "--settings ${settings}: exit ${result}, expected ${code}\n${out}${err}")
  endif()
  # Qt's own warnings never reach the user.
  if(err MATCHES "QFSFileEngine|QSettings|Qt")
    message(FATAL_ERROR "--settings ${settings}: a Qt warning on standard error:\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_text text where)
  string(FIND "${where}" "${text}" at)
  if(at LESS 0)
    message(FATAL_ERROR "expected\n  ${text}\nin\n${where}")
  endif()
endfunction()

# Folders whose names QSettings would mangle; the settings file and the
# board library both live in them.
set(folder_1 "платы станка")
set(folder_2 "a,b")
set(folder_3 "a${semicolon}b")
set(folder_4 "a\"b")
set(folder_5 "a\\b")
set(folder_6 " a=b #c ")
set(folder_7 " a=b #c")
set(cases 1 2 3)
if(TARGET_WINDOWS)
  # Windows has no '"' in names, takes "\" for a separator and drops
  # trailing blanks.
  list(APPEND cases 7)
else()
  list(APPEND cases 4 5 6)
endif()
# CMake's own file commands take "\" for a separator: the files are made
# under plain names and copied into place by the system.
function(put source target)
  if(UNIX)
    execute_process(COMMAND cp "${source}" "${target}" RESULT_VARIABLE failed)
  else()
    file(COPY_FILE "${source}" "${target}" RESULT failed)
  endif()
  if(failed)
    message(FATAL_ERROR "cannot copy ${source} to ${target}")
  endif()
endfunction()
foreach(i IN LISTS cases)
  set(folder "${WORK}/${folder_${i}}")
  if(UNIX)
    execute_process(COMMAND mkdir -p "${folder}")
  else()
    file(MAKE_DIRECTORY "${folder}")
  endif()
  put("${SAMPLES}/boards.pl" "${folder}/boards.pl")
  file(WRITE "${WORK}/staged.ini" "; written by hand\n[TMainForm]\nPlataFileName = ${folder}/boards.pl\n")
  put("${WORK}/staged.ini" "${folder}/cli.ini")
  run("${folder}/cli.ini" 0)
  expect_text("stanok1_di32.st: плата " "${out}")
endforeach()

# Messages about a setting name the settings file and the key.
set(ini "${WORK}/${folder_3}/bad.ini")
file(WRITE "${ini}" "[TMainForm]\nPlataFileName=\n")
run("${ini}" 1)
expect_text("не задан файл библиотеки плат (настройка \"PlataFileName\" в файле ${ini})" "${err}")

file(WRITE "${ini}" "[TMainForm]\nPlataFileName=${WORK}/нет/boards.pl\n")
run("${ini}" 1)
expect_text("библиотека плат не загружена (настройка \"PlataFileName\" в файле ${ini}): ${WORK}/нет/boards.pl" "${err}")

file(WRITE "${ini}" "[TMainForm]\nPlataFileName ${WORK}/boards.pl\n")
run("${ini}" 1)
expect_text("${ini}:2: ожидалась строка" "${err}")

run("${WORK}/нет.ini" 1)
expect_text("${WORK}/нет.ini: файл настроек не найден" "${err}")

# The panel and system files of export-btb: the default "0" of SysFileName
# names no file, and the message says which setting to mend, and where.
file(WRITE "${ini}" "[TMainForm]\nPlataFileName=${SAMPLES}/boards.pl\nPultTokarFileName=${SAMPLES}/pult_tokar.txt\n")
execute_process(COMMAND ${CLI} --settings "${ini}" export-btb "${SAMPLES}/project/stanok1.prk" "${WORK}/out.btb"
                WORKING_DIRECTORY "${SAMPLES}/.." RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 1)
  message(FATAL_ERROR "export-btb without SysFileName: exit ${result}\n${err}")
endif()
expect_text("(настройка \"SysFileName\" в файле ${ini})" "${err}")
