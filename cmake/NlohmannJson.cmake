# nlohmann-json (Debian: nlohmann-json3-dev), header-only: the JSON writer of paramorph-cli.
# Gives the target nlohmann_json::nlohmann_json.
#
# A native build takes the package's CMake configuration. A cross-build (windows-cross) cannot:
# its packages are searched below the MinGW root only, and /usr/include, where the header lives,
# holds the build machine's C library headers, which must never come before MinGW's. There the
# library's own folder is copied into the build tree and only that copy goes on the include path.
if(TARGET nlohmann_json::nlohmann_json)
  return()
endif()

find_package(nlohmann_json 3.10 CONFIG QUIET)
if(NOT nlohmann_json_FOUND AND CMAKE_CROSSCOMPILING)
  find_path(PARAMORPH_NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp
            PATHS /usr/include /usr/local/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(PARAMORPH_NLOHMANN_JSON_INCLUDE_DIR)
    set(copy "${CMAKE_BINARY_DIR}/nlohmann_json/include")
    file(COPY "${PARAMORPH_NLOHMANN_JSON_INCLUDE_DIR}/nlohmann" DESTINATION "${copy}")
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
    set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES "${copy}")
    set(nlohmann_json_FOUND TRUE)
  endif()
endif()
if(NOT nlohmann_json_FOUND)
  message(FATAL_ERROR "nlohmann-json 3.10 or later not found: run scripts/install-deps "
                      "(Debian package nlohmann-json3-dev)")
endif()
