# Cross-builds pyrald for 64-bit ARM Linux on Linux with Debian's cross
# compiler (package g++-aarch64-linux-gnu):
#   cmake -S . -B /tmp/build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# Its long double is a 113-bit quad, so the formulas take the software
# extended type (src/records/soft_extended.h). qemu-user (package qemu-user)
# runs the program on this machine: qemu-aarch64 -L /usr/aarch64-linux-gnu.
# The program is linked statically, so that it runs without that sysroot too.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
find_program(PYRALD_QEMU_AARCH64 qemu-aarch64)
if(PYRALD_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PYRALD_QEMU_AARCH64} -L /usr/aarch64-linux-gnu)
endif()
