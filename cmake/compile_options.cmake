# Warning and sanitizer flags shared by every target of the project.
add_library(numerate_options INTERFACE)
target_compile_options(numerate_options INTERFACE -Wall -Wextra -Wshadow)
if(NUMERATE_WARNINGS_AS_ERRORS)
    target_compile_options(numerate_options INTERFACE -Werror)
endif()
if(NUMERATE_SANITIZE)
    target_compile_options(numerate_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(numerate_options INTERFACE -fsanitize=address,undefined)
endif()
# g++ 12 at -O3 reports false -Wrestrict overlaps inside std::string's inlined copies (GCC bug
# 105329); with -Werror that breaks the release build, so that warning is off for g++.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(numerate_options INTERFACE -Wno-restrict)
endif()
# The C++ library of the WebAssembly toolchain lacks <coroutine> and the floating-point
# <charconv>; web/compat supplies them.
# Its runtime also leaves exceptions uncaught unless asked: the save-file reader and the
# scene's guard around components catch theirs, so the browser build turns catching on.
if(EMSCRIPTEN)
    target_include_directories(numerate_options BEFORE INTERFACE ${PROJECT_SOURCE_DIR}/web/compat)
    target_compile_options(numerate_options INTERFACE -fexceptions)
    target_link_options(numerate_options INTERFACE -fexceptions)
endif()
# Windows: Windows 10's calls, no min/max macros, and the reentrant time functions
# (localtime_r, gmtime_r) that mingw-w64 declares only when asked.
if(WIN32)
    target_compile_definitions(numerate_options INTERFACE
        _WIN32_WINNT=0x0A00 WINVER=0x0A00 NOMINMAX WIN32_LEAN_AND_MEAN _POSIX_THREAD_SAFE_FUNCTIONS)
endif()
