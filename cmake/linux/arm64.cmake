# The Linux programs for 64-bit ARM (Debian arm64: Raspberry Pi 3 on).
# Clang for the target, with the cross libc, libstdc++ and binutils of Debian's cross packages:
# Debian's own cross g++ conflicts with the g++-multilib that the DOS build needs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# What the Debian package names as its Architecture.
set(DEBIAN_ARCHITECTURE arm64)
