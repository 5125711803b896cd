# Run by `cmake --install` of a cross build for Windows (deploy-runtime.cmake
# sets the EZH_ variables): installs beside the programs every library they
# and the plugins import, followed through the imports of those libraries.
#
# Windows names libraries without regard to case, and CMake looks an import
# up by its name in lower case: the folders are offered through links named
# in lower case, and the real file is installed under its own name.
file(REMOVE_RECURSE "${EZH_SCRATCH}")
file(MAKE_DIRECTORY "${EZH_SCRATCH}")
foreach(dir ${EZH_RUNTIME_DIRS})
  file(GLOB libraries "${dir}/*.dll")
  foreach(library ${libraries})
    get_filename_component(name "${library}" NAME)
    string(TOLOWER "${name}" lower)
    if(NOT EXISTS "${EZH_SCRATCH}/${lower}")
      file(CREATE_LINK "${library}" "${EZH_SCRATCH}/${lower}" SYMBOLIC)
    endif()
  endforeach()
endforeach()

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${EZH_OBJDUMP}")
file(GET_RUNTIME_DEPENDENCIES
     EXECUTABLES ${EZH_PROGRAM_FILES}
     LIBRARIES ${EZH_PLUGIN_FILES}
     DIRECTORIES "${EZH_SCRATCH}"
     PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
     RESOLVED_DEPENDENCIES_VAR resolved
     UNRESOLVED_DEPENDENCIES_VAR unresolved)
foreach(library ${resolved})
  file(REAL_PATH "${library}" real)
  file(INSTALL "${real}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${EZH_BINDIR}")
endforeach()
# What the cross tree does not have is Windows' own (kernel32, user32 ...).
list(JOIN unresolved " " unresolved)
message(STATUS "Left to Windows: ${unresolved}")
