# Cross-build for 64-bit Windows with Debian's MinGW-w64 compilers (posix thread model, so that
# std::thread and std::mutex work). Which programs link the run-time statically is decided in
# the top-level CMakeLists.txt. Test programs run through Wine (cmake/wine-run).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PARAMORPH_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PARAMORPH_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PARAMORPH_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PARAMORPH_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PARAMORPH_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)

# GCC 12 reports a false -Wrestrict inside libstdc++'s char_traits when it inlines string
# appends at -O2 and above (GCC bug 105329); it is switched off for this compiler.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
