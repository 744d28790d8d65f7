# Cross-compiling for 64-bit Windows with Debian's mingw-w64 toolchain (the posix thread
# variant: the history writer runs on a std::thread). scripts/windows-build.sh uses it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(NUMERATE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NUMERATE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NUMERATE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${NUMERATE_MINGW_PREFIX}-windres)
set(CMAKE_AR ${NUMERATE_MINGW_PREFIX}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${NUMERATE_MINGW_PREFIX}-gcc-ranlib-posix CACHE FILEPATH "")
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${NUMERATE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The C and C++ runtimes go into each program: nothing to ship beside it, nothing to find.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Tests and the game run under Wine on the build machine.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
