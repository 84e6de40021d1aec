# paramorph_windows_resources(TARGET DESCRIPTION): compiles the program's icon and version
# information (paramorph.rc.in, filled in for TARGET) into a Windows program.
function(paramorph_windows_resources target description)
  set(PARAMORPH_RC_TARGET ${target})
  set(PARAMORPH_RC_FILE_NAME ${target}.exe)
  set(PARAMORPH_RC_DESCRIPTION "${description}")
  set(PARAMORPH_RC_ICON ${PROJECT_SOURCE_DIR}/resources/images/paramorph.ico)
  set(rc_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/paramorph.rc.in ${rc_file} @ONLY)
  target_sources(${target} PRIVATE ${rc_file})
  # windres reads the icon while compiling: a new icon rebuilds the resources.
  set_source_files_properties(${rc_file} PROPERTIES OBJECT_DEPENDS ${PARAMORPH_RC_ICON})
endfunction()
