# The DOS programs, a CMake project of their own (toolchain.cmake): build/dos/UPDATER.COM and
# build/dos/QUITNO.COM, and the DOSBox test tools in build/dos/tools/.
include(${CMAKE_SOURCE_DIR}/cmake/cross_build.cmake)
add_cross_build(dos_programs dos dos DOS_OUTPUT_DIR)
