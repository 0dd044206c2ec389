# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 GCC (posix thread
# model) and runs what it builds (tests, try_run) under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QORCLD_MINGW_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QORCLD_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QORCLD_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${QORCLD_MINGW_TARGET}-windres)

# Libraries for the target come from the cross toolchain and from the test
# dependencies cross-built into the build tree (scripts/test-windows), never
# from the build machine; programs run on the build machine.
set(QORCLD_WINDOWS_DEPENDENCIES "${CMAKE_BINARY_DIR}/dependencies/prefix" CACHE PATH
    "Prefix of the test dependencies cross-built for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/${QORCLD_MINGW_TARGET} ${QORCLD_WINDOWS_DEPENDENCIES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine's 64-bit loader is not on PATH in Debian. Each program runs headless in
# a Wine prefix of the build tree's own, never in the user's ~/.wine.
find_program(QORCLD_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(QORCLD_WINE)
  set(QORCLD_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine" CACHE PATH "Wine prefix the programs run in")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env WINEPREFIX=${QORCLD_WINE_PREFIX}
      WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= ${QORCLD_WINE})
endif()
