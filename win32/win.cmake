# The Windows console programs, a CMake project of their own (toolchain.cmake):
# build/win/UPDATER.EXE and build/win/QUITNO.EXE.
find_program(MINGW_CXX x86_64-w64-mingw32-g++-win32)
if(NOT MINGW_CXX)
  message(FATAL_ERROR "The Windows build needs Debian's g++-mingw-w64-x86-64-win32 "
    "(scripts/install-deps), or configure with -DBUILD_WINDOWS=OFF")
endif()
include(${CMAKE_SOURCE_DIR}/cmake/cross_build.cmake)
add_cross_build(windows_programs win32 win WIN_OUTPUT_DIR)
