# Sources include a header by its layer and room: "core/doc/signaltable.h",
# "ui/doc/documentwindow.h". Each layer is reached through a folder of its
# own in the build tree that holds only a link to that layer, so a target
# sees the layers it links and no others: a core file that includes a window
# header fails to build.
function(ezh_layer_includes target layer)
  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  set(link ${root}/${layer})
  set(source ${PROJECT_SOURCE_DIR}/src/${layer})
  set(current "")
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
  endif()
  if(NOT current STREQUAL source)
    file(REMOVE ${link})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${source} ${link} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
