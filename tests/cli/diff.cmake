# ezh-signals-cli diff and show over the small tables and projects of
# tests/data/diff: exit status as diff(1), the Russian report, the JSON
# shape, and show as a git textconv under a real `git diff`.
#
#   cmake -DCLI=... -DDATA=... -DWORK=... [-DGIT=...] -P diff.cmake

include(${CMAKE_CURRENT_LIST_DIR}/clitestsupport.cmake)

# run(CODE ARG...): the tool with the fixtures' settings, in their folder.
macro(run code)
  run_in(${DATA} ${code} ${CLI} --settings cli.ini ${ARGN})
endmacro()

# the same table: 0, and says so
run(0 diff old.st old.st)
expect_out("Различий нет.")
run(0 diff old.prk old.prk)

# two versions of one table
run(1 diff old.st new.st)
expect_out("Плата DI8:" "  базовый адрес: 300 → 340" "  X1/1: IN1 → IN7" "  X1/1: комментарий: c1 → провод"
           "  перенесён IN2: DI8/X1/2 → DI8/X1/4" "Листы для перепечатки:" "  DI8, разъём X1, стр. 1: изменён"
           "Записи .btb, которые изменятся:" "  [Bits] IN1: удалена (была: In_DI8,0,c1)" "  [Bits] IN2: In_DI8,1, → In_DI8,2,")

# two versions of a project: a signal moved to another board, a board whose
# table is missing (a line of its own naming the project's row)
run(1 diff old.prk new.prk)
expect_out("Плата new.st (стойка, строка 1):" "  перенесён IN1: new.st/X1/1 → b2.st/X3/1" "  X1/1: добавлен IN7"
           "Плата gone.st (стойка, строка 3):" "  плата добавлена: DI8 (gone.st, адрес 310)"
           "  не сравнивается: new.prk:6: gone.st: файла нет")
# an unreadable table in one version is never "no differences"
run(1 diff old.prk broken.prk)
expect_out("  не сравнивается: broken.prk:5: broken.st:2: ожидалось число (число разъёмов), а стоит \"x\""
           "Замечание: не все таблицы плат прочитаны, записи .btb не сравниваются")

# trouble: nothing to compare
run(2 diff old.st missing.st)
expect_in_err("missing.st: файла нет")
run(2 diff old.st broken.st)
expect_in_err("broken.st:2: ")
run(2 diff old.prk missing.prk)
expect_in_err("missing.prk: файл проекта не найден")
run(2 diff old.st old.prk)
run(2 diff old.st)
run(2 diff --format xml old.st new.st)

# JSON: the same result for scripts
run(1 diff --format json old.st new.st)
string(JSON same GET "${run_out}" same)
string(JSON count LENGTH "${run_out}" changes)
string(JSON kind GET "${run_out}" changes 3 kind)
string(JSON signal GET "${run_out}" changes 3 signal)
string(JSON to GET "${run_out}" changes 3 to pin)
string(JSON sheet GET "${run_out}" sheets 0 connector)
string(JSON gone TYPE "${run_out}" btb 1 new)
if(NOT same STREQUAL "OFF" OR NOT count EQUAL 4 OR NOT kind STREQUAL "moved" OR NOT signal STREQUAL "IN2"
   OR NOT to STREQUAL "4" OR NOT sheet STREQUAL "X1" OR NOT gone STREQUAL "NULL")
  message(FATAL_ERROR "unexpected JSON (${same} ${count} ${kind} ${signal} ${to} ${sheet} ${gone}):\n${run_out}")
endif()

# show: one line per pin
run(0 show new.st)
expect_out("Плата: DI8" "Базовый адрес: 340 (HEX)" "Разъём X1 (input, контактов: 4)" "X1\t1\tIN7\ta\tпровод"
           "X1\t4\tIN2\t\t")
run(1 show missing.st)

# export-pdf --changed-since: the list of changes, then only the pages of
# the sheets that changed (new.st X1 on page 1, b2.st X3 on page 2)
set(reprint ${WORK}-reprint.pdf)
file(REMOVE ${reprint})
run(0 export-pdf new2.prk ${reprint} --changed-since old.prk)
file(STRINGS ${reprint} page_objects REGEX "/Type /Page$")
list(LENGTH page_objects pages)
if(NOT pages EQUAL 3)
  message(FATAL_ERROR "the reprint has ${pages} pages, expected 3")
endif()
file(REMOVE ${reprint})
run(0 export-pdf old.prk ${reprint} --changed-since old.prk)
expect_in_err("изменённых листов нет, документ не записан")
run(1 export-pdf new.prk ${reprint} --changed-since old.prk)
expect_in_err("new.prk:6: gone.st: файла нет")
if(EXISTS ${reprint})
  message(FATAL_ERROR "a reprint was written without every table")
endif()
run(1 export-pdf new2.prk old.prk --changed-since old.prk)

# show as the textconv of git diff, over two commits of one table
# git runs the textconv through a shell of the building host.
if(GIT AND NOT TARGET_WINDOWS)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  function(git)
    execute_process(COMMAND ${GIT} -c user.name=t -c user.email=t@t -c init.defaultBranch=main ${ARGN}
                    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "git ${ARGN}: ${result}\n${out}${err}")
    endif()
    set(git_out "${out}" PARENT_SCOPE)
  endfunction()
  git(init -q)
  file(WRITE ${WORK}/.gitattributes "*.st diff=ezh\n")
  # git runs the textconv in the repository's folder: the library by its full path
  file(WRITE ${WORK}-settings.ini "[TMainForm]\nPlataFileName=${DATA}/boards.pl\n")
  git(config diff.ezh.textconv "\"${CLI}\" --settings \"${WORK}-settings.ini\" show")
  configure_file(${DATA}/old.st ${WORK}/table.st COPYONLY)
  git(add .gitattributes table.st)
  git(commit -q -m old)
  configure_file(${DATA}/new.st ${WORK}/table.st COPYONLY)
  git(commit -q -a -m new)
  git(diff --no-color HEAD~1 HEAD)
  set(run_out "${git_out}")
  expect_out("-X1\t1\tIN1\ta\tc1" "+X1\t1\tIN7\ta\tпровод" "-Базовый адрес: 300 (HEX)" "+X1\t4\tIN2\t\t")
endif()
