# The Linux programs for another architecture, which the including toolchain file names in
# TARGET_PROCESSOR, TARGET_TRIPLET, TARGET_FLAGS (Debian's baseline for it, whatever the
# compiler's default) and DEBIAN_ARCHITECTURE (what the Debian package names as its Architecture).
# Clang for the target, with the cross libc, libstdc++ and binutils of Debian's cross packages:
# Debian's own cross g++ conflicts with the g++-multilib that the DOS build needs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${TARGET_PROCESSOR})
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${TARGET_TRIPLET})
set(CMAKE_CXX_COMPILER_TARGET ${TARGET_TRIPLET})
set(CMAKE_C_FLAGS_INIT "${TARGET_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${TARGET_FLAGS}")
set(CMAKE_FIND_ROOT_PATH /usr/${TARGET_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
