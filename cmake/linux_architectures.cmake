# The Linux programs for the other hosts that sysops run (cmake/linux/<arch>.cmake): each a build
# of this project, programs only, in build/<arch>/, run by the tests under qemu-user. For them it
# names CROSS_ARCHITECTURES and, for each, CROSS_BIN_<arch> (where its programs are) and
# CROSS_EMULATOR_<arch> (how to run them).
include(ExternalProject)
set(CROSS_ARCHITECTURES armhf arm64 i386)
set(CROSS_TRIPLETS arm-linux-gnueabihf aarch64-linux-gnu i686-linux-gnu)
# The oldest processor that each build is for: Raspberry Pi 2, Pi 3, a Pentium II (i686).
set(CROSS_QEMU_armhf qemu-arm -cpu cortex-a7)
set(CROSS_QEMU_arm64 qemu-aarch64 -cpu cortex-a53)
set(CROSS_QEMU_i386 qemu-i386 -cpu pentium2)

find_program(CROSS_CLANG clang++)
foreach(arch triplet IN ZIP_LISTS CROSS_ARCHITECTURES CROSS_TRIPLETS)
  list(GET CROSS_QEMU_${arch} 0 qemu)
  find_program(CROSS_QEMU_PROGRAM_${arch} ${qemu})
  find_program(CROSS_LD_${arch} ${triplet}-ld)
  if(NOT CROSS_CLANG OR NOT CROSS_QEMU_PROGRAM_${arch} OR NOT CROSS_LD_${arch}
     OR NOT IS_DIRECTORY /usr/${triplet}/include/c++)
    message(FATAL_ERROR "The ${arch} build needs clang, Debian's binutils-${triplet} and "
      "libstdc++-12-dev-${arch}-cross, and qemu-user (scripts/install-deps), or configure with "
      "-DBUILD_CROSS=OFF")
  endif()
  set(CROSS_BIN_${arch} ${CMAKE_BINARY_DIR}/${arch})
  # How the tests run that build's programs: one string, as an environment variable holds it.
  string(JOIN " " CROSS_EMULATOR_${arch} ${CROSS_QEMU_${arch}} -L /usr/${triplet})
endforeach()

# The build of `arch`, made with every build of this one. Its package takes the DOS and Windows
# programs of this build (`shared_files`), which are the same on every architecture.
function(add_linux_architecture_build arch shared_files)
  ExternalProject_Add(linux_${arch}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CROSS_BIN_${arch}}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/linux/${arch}.cmake
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DBUILD_TESTING=OFF
      # A sysop's build: proven here to need no test library (and so to leave this unused).
      -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON --no-warn-unused-cli
    CMAKE_CACHE_ARGS -DNATIVE_SHARED_FILES:STRING=${shared_files}
    INSTALL_COMMAND ""
    BUILD_ALWAYS TRUE)
endfunction()
