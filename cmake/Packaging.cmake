# Installation layout and packages.
#
# Linux: programs in bin/, the readme files in share/paramorph/ (the desktop program looks
# there when they are not beside it), a .desktop file, an icon and a man page for
# paramorph-cli made from its --help text. CPack makes a Debian package.
# Windows: the programs and the readme files in one folder, as a zip.
include(GNUInstallDirs)

set(PARAMORPH_README_FILES
    ${CMAKE_SOURCE_DIR}/resources/readme/readme.deu ${CMAKE_SOURCE_DIR}/resources/readme/readme.eng
    ${CMAKE_SOURCE_DIR}/resources/readme/readme.esp ${CMAKE_SOURCE_DIR}/resources/readme/readme.fra
    ${CMAKE_SOURCE_DIR}/resources/readme/readme.ita)

if(WIN32)
  install(TARGETS paramorph-cli descgen RUNTIME DESTINATION .)
  install(FILES ${PARAMORPH_README_FILES} DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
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
