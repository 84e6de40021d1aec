# Installation layout and packages.
#
# Linux: programs in bin/, the readme files in share/paramorph/ (the desktop program looks
# there when they are not beside it), a .desktop file, an icon and a man page for
# paramorph-cli made from its --help text. CPack makes a Debian package.
# Windows: one folder with the programs and the readme files and, with the desktop program, the
# Qt DLLs, plugins and translations it loads, the MinGW run-time DLLs and a qt.conf that points
# Qt at them. CPack makes an NSIS installer (our own template, cmake/nsis/NSIS.template.in) and a
# zip with the same files.
include(GNUInstallDirs)

set(PARAMORPH_README_FILES
    ${CMAKE_SOURCE_DIR}/resources/readme/readme.deu ${CMAKE_SOURCE_DIR}/resources/readme/readme.eng
    ${CMAKE_SOURCE_DIR}/resources/readme/readme.esp ${CMAKE_SOURCE_DIR}/resources/readme/readme.fra
    ${CMAKE_SOURCE_DIR}/resources/readme/readme.ita)

if(WIN32)
  install(TARGETS paramorph-cli descgen RUNTIME DESTINATION .)
  install(FILES ${PARAMORPH_README_FILES} DESTINATION .)
  if(PARAMORPH_BUILD_UI)
    install(TARGETS paramorph RUNTIME DESTINATION .)
    # There is no windeployqt for a cross-build: what the program loads is named here, from the
    # Qt for Windows folder (whose bin/ also holds the MinGW run-time DLLs Qt was built with).
    function(paramorph_install_from_qt destination)
      foreach(file ${ARGN})
        if(NOT EXISTS ${PARAMORPH_QT_WINDOWS}/${file})
          message(SEND_ERROR "Qt for Windows in ${PARAMORPH_QT_WINDOWS} has no ${file}")
        endif()
        install(FILES ${PARAMORPH_QT_WINDOWS}/${file} DESTINATION ${destination})
      endforeach()
    endfunction()
    paramorph_install_from_qt(. bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll
                              bin/libstdc++-6.dll bin/libgcc_s_seh-1.dll bin/libwinpthread-1.dll)
    paramorph_install_from_qt(plugins/platforms plugins/platforms/qwindows.dll)
    paramorph_install_from_qt(plugins/styles plugins/styles/qwindowsvistastyle.dll)
    paramorph_install_from_qt(plugins/imageformats plugins/imageformats/qgif.dll
                              plugins/imageformats/qico.dll)
    paramorph_install_from_qt(translations translations/qtbase_de.qm translations/qtbase_es.qm
                              translations/qtbase_fr.qm translations/qtbase_it.qm)
    # Qt finds its plugins and translations beside the program, wherever it is installed.
    file(WRITE ${CMAKE_BINARY_DIR}/qt.conf
         "[Paths]\r\nPrefix=.\r\nPlugins=plugins\r\nTranslations=translations\r\n")
    install(FILES ${CMAKE_BINARY_DIR}/qt.conf DESTINATION .)
    set(CPACK_PARAMORPH_DESKTOP 1)
  else()
    set(CPACK_PARAMORPH_DESKTOP 0)
  endif()

  set(CPACK_GENERATOR NSIS ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Paramorph)
  # Our own installer template (per machine or per user, the .dnl file type).
  list(PREPEND CMAKE_MODULE_PATH ${CMAKE_SOURCE_DIR}/cmake/nsis)
  set(CPACK_NSIS_MUI_ICON ${CMAKE_SOURCE_DIR}/resources/images/paramorph.ico)
  set(CPACK_NSIS_MUI_UNIICON ${CMAKE_SOURCE_DIR}/resources/images/paramorph.ico)
  # paramorph-<version>-setup.exe, and the zip with a top folder paramorph-<version>-win64/.
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackGenerators.cmake)
  file(WRITE ${CPACK_PROJECT_CONFIG_FILE} [[
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "paramorph-${CPACK_PACKAGE_VERSION}-setup")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
]])
else()
  install(TARGETS paramorph-cli descgen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(PARAMORPH_BUILD_UI)
    install(TARGETS paramorph RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
  install(FILES ${PARAMORPH_README_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/paramorph)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/paramorph.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/images/paramorph.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
  install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

  # The man page is paramorph-cli's own --help, formatted by help2man (when installed).
  find_program(HELP2MAN help2man)
  find_program(GZIP gzip)
  if(HELP2MAN AND GZIP)
    set(PARAMORPH_MAN_PAGE ${CMAKE_BINARY_DIR}/man/paramorph-cli.1.gz)
    add_custom_command(
      OUTPUT ${PARAMORPH_MAN_PAGE}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1
              "--name=convert KORVEL 3 drive parameter files for KORVEL 4 drives"
              --version-string=${PROJECT_VERSION} --output=${CMAKE_BINARY_DIR}/man/paramorph-cli.1
              $<TARGET_FILE:paramorph-cli>
      COMMAND ${GZIP} -9nf ${CMAKE_BINARY_DIR}/man/paramorph-cli.1
      DEPENDS paramorph-cli
      COMMENT "Making the man page of paramorph-cli from its help"
      VERBATIM)
    add_custom_target(paramorph-cli-man ALL DEPENDS ${PARAMORPH_MAN_PAGE})
    install(FILES ${PARAMORPH_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    message(STATUS "help2man not found: no man page for paramorph-cli")
  endif()

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Paramorph developers <paramorph@localhost>")
endif()

set(CPACK_PACKAGE_NAME paramorph)
set(CPACK_PACKAGE_VENDOR "Paramorph developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Converts KORVEL 3 drive parameter files (DNL) for KORVEL 4 drives")
set(CPACK_PACKAGE_DESCRIPTION
    "Paramorph reads the parameter file of a generation-3 KORVEL drive and the parameter\
 descriptions of an installed commissioning tool, converts the values through its rule\
 catalogue and writes the file for the generation-4 drive with a conversion log. It has a\
 desktop program (paramorph) and a command-line program (paramorph-cli).")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_THREADS 2)
include(CPack)
