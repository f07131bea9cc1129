# Cross-builds pyrald.exe for 64-bit Windows on Linux with Debian's MinGW-w64
# (package g++-mingw-w64-x86-64):
#   cmake -S . -B /tmp/build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The posix thread model is the one whose GCC has std::thread. Its long double
# is the x87 80-bit type, as on Linux x86-64, so the figures are the same.
# The program is linked statically: it runs without MinGW's DLLs beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Wine runs the cross-built programs (try_run, and the tests that run them).
find_program(PYRALD_WINE NAMES wine64 wine)
if(PYRALD_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PYRALD_WINE})
endif()
