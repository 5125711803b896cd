# The Windows installation of a cross build: the libraries the three programs
# import (followed through Qt, QuaZip and the mingw runtime with objdump), the
# Qt plugins they load at run time and Qt's own Russian texts. Windows' own
# libraries stay out.
set(EZH_PROGRAMS ezh-signals ezh-signals-cli ezh-write-settings)
set(EZH_QT_PLUGINS platforms/qwindows.dll platforms/qoffscreen.dll platforms/qminimal.dll
                   styles/qwindowsvistastyle.dll imageformats/qico.dll)

set(program_files)
foreach(program ${EZH_PROGRAMS})
  if(TARGET ${program})
    list(APPEND program_files "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}.exe")
  endif()
endforeach()
set(plugin_files)
foreach(plugin ${EZH_QT_PLUGINS})
  set(file "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/${plugin}")
  if(EXISTS "${file}")
    get_filename_component(folder "${plugin}" DIRECTORY)
    install(FILES "${file}" DESTINATION ${CMAKE_INSTALL_BINDIR}/plugins/${folder})
    list(APPEND plugin_files "${file}")
  endif()
endforeach()

# Qt reads where its plugins and texts are from qt.conf beside the program.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/qt.conf "[Paths]\nPrefix=.\nPlugins=plugins\nTranslations=translations\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qt.conf DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(text qt_ru.qm qtbase_ru.qm)
  if(EXISTS /usr/share/qt6/translations/${text})
    install(FILES /usr/share/qt6/translations/${text} DESTINATION ${CMAKE_INSTALL_BINDIR}/translations)
  else()
    message(WARNING "/usr/share/qt6/translations/${text} is missing (Debian's qt6-translations-l10n): "
                    "Qt's dialogs will not be in Russian")
  endif()
endforeach()

install(CODE "
  set(EZH_PROGRAM_FILES ${program_files})
  set(EZH_PLUGIN_FILES ${plugin_files})
  set(EZH_RUNTIME_DIRS ${EZH_WINDOWS_RUNTIME_DIRS})
  set(EZH_OBJDUMP \"${CMAKE_OBJDUMP}\")
  set(EZH_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(EZH_SCRATCH \"${CMAKE_CURRENT_BINARY_DIR}/runtime-names\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install-runtime.cmake)

# The page font for a Windows without Times New Roman (src/pages/pagefont.h).
install(FILES ${EZH_PAGE_FONT_FILE} DESTINATION ${CMAKE_INSTALL_BINDIR}/fonts)
if(EXISTS /usr/share/doc/fonts-liberation2/copyright)
  install(FILES /usr/share/doc/fonts-liberation2/copyright DESTINATION ${CMAKE_INSTALL_BINDIR}/fonts
          RENAME LICENSE-LiberationSerif.txt)
endif()
