# The Windows console programs, a CMake project of their own (toolchain.cmake), built with this
# one so that build/win/UPDATER.EXE and build/win/QUITNO.EXE follow every `cmake --build`.
find_program(MINGW_CXX x86_64-w64-mingw32-g++-win32)
if(NOT MINGW_CXX)
  message(FATAL_ERROR "The Windows build needs Debian's g++-mingw-w64-x86-64-win32 "
    "(scripts/install-deps), or configure with -DBUILD_WINDOWS=OFF")
endif()
include(ExternalProject)
ExternalProject_Add(windows_programs
  SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/win-build
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_CURRENT_LIST_DIR}/toolchain.cmake
    -DWIN_OUTPUT_DIR=${CMAKE_BINARY_DIR}/win
  INSTALL_COMMAND ""
  # The sources live outside the sub-project's sight of changes: let its own make decide.
  BUILD_ALWAYS TRUE)
set(WIN_OUTPUT_DIR ${CMAKE_BINARY_DIR}/win)
