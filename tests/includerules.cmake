# Which folders a source may include, so that the layers and the window's
# rooms keep to the rules CONTRIBUTING.md gives: the core sees only itself,
# the page painter the core, a room of the window the core, the painter, the
# formats, ui/common, ui/doc and the two output rooms ui/export and ui/print
# (every room exports and prints through them), and ui/main everything.
# The view of a document (ui/doc/documentwindow.h) is the documents room's
# and the main window's own: the other rooms reach documents through
# DocumentManager.
#   cmake -DSOURCE=<src folder> -P includerules.cmake
set(shared_rooms "ui/common/|ui/doc/|ui/export/|ui/print/")
set(below_window "core/|pages/|formats/")

function(allowed_includes file result)
  file(RELATIVE_PATH path ${SOURCE} ${file})
  if(path MATCHES "^core/")
    set(allowed "core/")
  elseif(path MATCHES "^pages/")
    set(allowed "core/|pages/")
  elseif(path MATCHES "^formats/")
    set(allowed "${below_window}")
  elseif(path MATCHES "^cli/")
    set(allowed "${below_window}|cli/")
  elseif(path MATCHES "^ui/main/" OR path MATCHES "^app/")
    set(allowed "${below_window}|ui/|app/")
  elseif(path MATCHES "^ui/common/")
    set(allowed "${below_window}|ui/common/")
  elseif(path MATCHES "^ui/doc/")
    set(allowed "${below_window}|ui/common/|ui/doc/|ui/board/")
  elseif(path MATCHES "^(ui/[a-z]+/)")
    set(allowed "${below_window}|${shared_rooms}|${CMAKE_MATCH_1}")
  else()
    message(FATAL_ERROR "${path}: no include rule for this folder")
  endif()
  set(${result} "^(${allowed})" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources ${SOURCE}/*.cpp ${SOURCE}/*.h)
set(broken "")
foreach(file IN LISTS sources)
  allowed_includes(${file} allowed)
  file(STRINGS ${file} lines REGEX "^#include \"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    file(RELATIVE_PATH path ${SOURCE} ${file})
    if(NOT included MATCHES "${allowed}")
      string(APPEND broken "\n  ${path}: ${included}")
    elseif(included STREQUAL "ui/doc/documentwindow.h" AND NOT path MATCHES "^ui/(doc|main)/")
      string(APPEND broken "\n  ${path}: ${included} (only ui/doc and ui/main see the view)")
    endif()
  endforeach()
endforeach()
if(broken)
  message(FATAL_ERROR "Includes across the rules:${broken}")
endif()
