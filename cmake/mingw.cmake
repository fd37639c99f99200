# Cross-compiles the Windows executables with MinGW-w64 for the target
# named by -DZU32_MINGW_TARGET=i686 or x86_64.
# The posix-thread compiler is the one GoogleTest builds with, so the
# program and its tests use it alike.
set(ZU32_MINGW_TARGETS i686 x86_64)
if(NOT ZU32_MINGW_TARGET IN_LIST ZU32_MINGW_TARGETS)
  message(FATAL_ERROR "Set ZU32_MINGW_TARGET to i686 or x86_64")
endif()
# The checks CMake compiles in their own projects read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZU32_MINGW_TARGET)

set(zu32_mingw_triplet ${ZU32_MINGW_TARGET}-w64-mingw32)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${ZU32_MINGW_TARGET})
set(CMAKE_C_COMPILER ${zu32_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${zu32_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${zu32_mingw_triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${zu32_mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
unset(zu32_mingw_triplet)
