# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads):
#
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DEZH_MINGW_ROOT=/opt/ezh-mingw64
#
# EZH_MINGW_ROOT is the folder with Qt for Windows in qt/ and QuaZip and
# GoogleTest in deps/ (README.md, "Windows"). Qt's host tools (moc, rcc, uic)
# come from the Debian packages in /usr. Test programs run under Wine through
# tools/wine-run.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(EZH_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${EZH_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${EZH_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${EZH_MINGW_TRIPLET}-windres)
set(CMAKE_AR /usr/bin/${EZH_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${EZH_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_OBJDUMP /usr/bin/${EZH_MINGW_TRIPLET}-objdump CACHE FILEPATH "")

# try_compile re-reads this file in a project of its own: pass the root on.
if(NOT EZH_MINGW_ROOT AND DEFINED ENV{EZH_MINGW_ROOT})
  set(EZH_MINGW_ROOT "$ENV{EZH_MINGW_ROOT}")
endif()
if(NOT EZH_MINGW_ROOT)
  message(FATAL_ERROR "Set EZH_MINGW_ROOT to the folder holding Qt for Windows (qt/) and its dependencies (deps/)")
endif()
set(ENV{EZH_MINGW_ROOT} "${EZH_MINGW_ROOT}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES EZH_MINGW_ROOT)

# The mingw runtime libraries a Windows program of this compiler needs
# beside it (libstdc++, libgcc, winpthread).
file(GLOB EZH_MINGW_GCC_DIR LIST_DIRECTORIES true /usr/lib/gcc/${EZH_MINGW_TRIPLET}/*-posix)
set(EZH_WINDOWS_RUNTIME_DIRS ${EZH_MINGW_ROOT}/qt/bin ${EZH_MINGW_ROOT}/deps/bin ${EZH_MINGW_GCC_DIR}
                             /usr/${EZH_MINGW_TRIPLET}/lib)

set(CMAKE_FIND_ROOT_PATH /usr/${EZH_MINGW_TRIPLET} ${EZH_MINGW_ROOT}/qt ${EZH_MINGW_ROOT}/deps)
set(CMAKE_PREFIX_PATH ${EZH_MINGW_ROOT}/qt ${EZH_MINGW_ROOT}/deps)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(QT_HOST_PATH /usr CACHE PATH "Where Qt's host tools are")

# Tests (and GoogleTest's listing of them) run through Wine.
get_filename_component(EZH_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR env EZH_MINGW_ROOT=${EZH_MINGW_ROOT} ${EZH_SOURCE_ROOT}/tools/wine-run.sh)
