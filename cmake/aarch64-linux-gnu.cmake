# Cross-builds for 64-bit ARM Linux (a Raspberry Pi, ARM Chromebooks'
# Linux) with Debian's g++-aarch64-linux-gnu. Where qemu-user is
# installed, tests run through it, finding the ARM C and C++ libraries of
# dynamically linked programs in the cross-compiler's folder.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(sysroot /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(BRILLOWEN_QEMU qemu-aarch64 NO_CMAKE_FIND_ROOT_PATH)
if(BRILLOWEN_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BRILLOWEN_QEMU} -L ${sysroot})
endif()
