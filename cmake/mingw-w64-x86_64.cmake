# Cross-compiling for 64-bit Windows with mingw-w64 (the posix-threads
# compilers: the win32-threads ones have no std::thread).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake ...
# Every program is linked -static, so that it needs no DLL of the compiler's
# (libwinpthread-1.dll, libstdc++-6.dll, libgcc_s_seh-1.dll) beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(GLZ_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${GLZ_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GLZ_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${GLZ_MINGW_TRIPLET}-windres)

# Libraries cross-built for this target live in a cache outside the tree
# (scripts/build-windows.sh passes it as GLZ_WINDOWS_PREFIX).
set(CMAKE_FIND_ROOT_PATH /usr/${GLZ_MINGW_TRIPLET} ${GLZ_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GLZ_WINDOWS_PREFIX)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run under Wine (ctest, gtest_discover_tests).
# /usr/lib/wine/wine64 directly: the "wine" wrapper warns on every start
# that the 32-bit half is missing, which only 32-bit programs need.
find_program(GLZ_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(GLZ_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GLZ_WINE})
endif()
