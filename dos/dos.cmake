# The DOS programs, a CMake project of their own (toolchain.cmake), built with this one so that
# build/dos/UPDATER.COM and build/dos/QUITNO.COM (and the DOSBox test tools in build/dos/tools/)
# follow every `cmake --build`.
include(ExternalProject)
ExternalProject_Add(dos_programs
  SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/dos-build
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_CURRENT_LIST_DIR}/toolchain.cmake
    -DDOS_OUTPUT_DIR=${CMAKE_BINARY_DIR}/dos
  INSTALL_COMMAND ""
  # The sources live outside the sub-project's sight of changes: let its own make decide.
  BUILD_ALWAYS TRUE)
set(DOS_OUTPUT_DIR ${CMAKE_BINARY_DIR}/dos)
