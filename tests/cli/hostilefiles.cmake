# Files that are not what they seem: a backup FILE.bak that is a link, a pipe
# or a device; settings that never end; a table whose other sections hold
# bytes the code page does not define; inputs in UTF-8; names too long for
# the files written beside them.
#
#   cmake -DCLI=... -DBTB_DATA=... -DENCODING_DATA=... -DWORK=... -P hostilefiles.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/clitestsupport.cmake)
file(COPY ${BTB_DATA}/ DESTINATION ${WORK}/btb)
file(COPY ${BTB_DATA}/../boards.pl DESTINATION ${WORK})
file(COPY ${ENCODING_DATA}/di16-utf8.st DESTINATION ${WORK}/btb)
set(btb ${WORK}/btb)

# run(SETTINGS CODE ARGS...): the tool in the fixture copy; CODE is the exit
# status it must give; standard error is left in run_err.
macro(run settings code)
  run_in(${btb} ${code} ${CLI} --settings ${settings} ${ARGN})
endmacro()

# Links, pipes, devices and name limits are those of the host the script
# runs on, not of a Windows build's (under Wine they mean other things).
if(NOT TARGET_WINDOWS)
# --- FILE.bak is written like an output ---
run(settings.ini 0 export-btb project.prk out.btb)
remember(${btb}/out.btb)
# A link to an input, to a device, to a folder: refused before anything is
# written, the link left as it was.
foreach(target project.prk di16.st /dev/null ${WORK})
  file(REMOVE ${btb}/out.btb.bak)
  file(CREATE_LINK ${target} ${btb}/out.btb.bak SYMBOLIC)
  if(EXISTS ${btb}/${target})
    remember(${btb}/${target})
  endif()
  run(settings.ini 1 export-btb project.prk out.btb)
  expect_in_err("out.btb.bak: ")
  expect_unchanged(${btb}/out.btb)
  if(EXISTS ${btb}/${target})
    expect_unchanged(${btb}/${target})
  endif()
  if(NOT IS_SYMLINK ${btb}/out.btb.bak)
    message(FATAL_ERROR "the link to ${target} was replaced by a failed run")
  endif()
endforeach()
if(UNIX)
  file(REMOVE ${btb}/out.btb.bak)
  execute_process(COMMAND mkfifo ${btb}/out.btb.bak RESULT_VARIABLE fifo_failed)
  if(NOT fifo_failed)
    run(settings.ini 1 export-btb project.prk out.btb)
    expect_in_err("out.btb.bak: ")
    expect_unchanged(${btb}/out.btb)
    execute_process(COMMAND test -p ${btb}/out.btb.bak RESULT_VARIABLE not_fifo)
    if(not_fifo)
      message(FATAL_ERROR "the pipe at out.btb.bak was replaced")
    endif()
  endif()
endif()
# A link to a file of no concern is replaced itself: the file it named stays.
file(REMOVE ${btb}/out.btb.bak)
file(WRITE ${btb}/elsewhere.txt "not a backup\n")
file(CREATE_LINK elsewhere.txt ${btb}/out.btb.bak SYMBOLIC)
run(settings.ini 0 export-btb project.prk out.btb)
if(IS_SYMLINK ${btb}/out.btb.bak)
  message(FATAL_ERROR "the backup was written through the link")
endif()
file(READ ${btb}/elsewhere.txt elsewhere)
if(NOT elsewhere STREQUAL "not a backup\n")
  message(FATAL_ERROR "the backup was written into the file the link named")
endif()
set_property(GLOBAL PROPERTY "saved:${btb}/out.btb.bak" "")
file(READ ${btb}/out.btb.bak backup HEX)
get_property(before GLOBAL PROPERTY "saved:${btb}/out.btb")
if(NOT backup STREQUAL before)
  message(FATAL_ERROR "out.btb.bak does not hold the previous table")
endif()

# --- settings that are no regular file or never end ---
set(endless /dev/zero)
if(UNIX)
  execute_process(COMMAND mkfifo ${WORK}/settings.fifo RESULT_VARIABLE fifo_failed)
  if(NOT fifo_failed)
    list(APPEND endless ${WORK}/settings.fifo)
  endif()
  execute_process(COMMAND truncate -s 65M ${WORK}/huge.ini RESULT_VARIABLE truncate_failed)
  if(NOT truncate_failed)
    list(APPEND endless ${WORK}/huge.ini)
  endif()
endif()
foreach(settings IN LISTS endless)
  run(${settings} 1 check project.prk)
  expect_in_err("${settings}: файл настроек не читается")
endforeach()

endif()

# --- a table whose untouched section holds bytes code page 1251 lacks ---
# "И" in UTF-8 is D0 98, and 0x98 is the one byte the code page leaves out.
file(WRITE ${btb}/foreign.btb "[Чужой раздел]\r\nИмя=Иван\r\n")
file(READ ${btb}/foreign.btb foreign HEX)
run(settings.ini 0 export-btb project.prk foreign.btb)
file(READ ${btb}/foreign.btb table HEX)
string(FIND "${table}" "${foreign}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the other section of foreign.btb was not kept byte for byte")
endif()

# --- texts for the table in UTF-8 ---
run(settings.ini 1 check di16-utf8.st)
expect_in_err("di16-utf8.st: файл в кодировке UTF-8, а нужна Windows-1251")
file(WRITE ${btb}/sys-utf8.txt "Питание=SYS_out,0,\r\nИзмерение=SYS_out,1,\r\n")
file(WRITE ${btb}/utf8.ini "[TMainForm]\nPlataFileName=../boards.pl\nPultTokarFileName=tokar.txt\nSysFileName=sys-utf8.txt\n")
run(utf8.ini 1 export-btb project.prk utf8.btb)
expect_in_err("sys-utf8.txt: файл в кодировке UTF-8, а нужна Windows-1251")

if(NOT TARGET_WINDOWS)
# --- names too long for the temporary, lock and backup files beside them ---
# 255 bytes is the limit of a name on the usual file systems; a write puts a
# temporary file of the name and 7 bytes beside its output.
string(REPEAT "n" 244 stem)
run(settings.ini 0 export-btb project.prk ${stem}.btb) # 248 bytes: fits
run(settings.ini 1 export-btb project.prk ${stem}.btb) # its backup does not
expect_in_err("${stem}.btb.bak: ")
foreach(extra a aaaaaaa)
  run(settings.ini 1 export-btb project.prk ${stem}${extra}.btb) # 249 and 255 bytes
  expect_in_err("${stem}${extra}.btb: не удаётся записать файл: имя файла длиннее 248 байт")
endforeach()
endif()
