# add_platform_build(<target> PLATFORM <dos|windows> SOURCE <project folder> BUILD <build tree>
#   OUTPUT <programs folder> [ARGS <configure arguments>...]): a CMake project of another platform,
# its programs or its test tools, on that platform's toolchain (cmake/<platform>/toolchain.cmake),
# built with this one so that it follows every `cmake --build`. The programs land in OUTPUT.
include(ExternalProject)
function(add_platform_build name)
  cmake_parse_arguments(PARSE_ARGV 1 build "" "PLATFORM;SOURCE;BUILD;OUTPUT" "ARGS")
  ExternalProject_Add(${name}
    SOURCE_DIR ${build_SOURCE}
    BINARY_DIR ${build_BUILD}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/${build_PLATFORM}/toolchain.cmake
      -DPROGRAMS_DIR=${build_OUTPUT}
      ${build_ARGS}
    INSTALL_COMMAND ""
    # The sources live outside the sub-project's sight of changes: let its own make decide.
    BUILD_ALWAYS TRUE)
endfunction()

