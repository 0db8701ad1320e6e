# add_platform_build(<target> PLATFORM <dos|windows> SOURCE <project folder> BUILD <build tree>
#   OUTPUT <programs folder> [ARGS <configure arguments>...]): a CMake project of another platform,
# its programs or its test tools, on that platform's toolchain (cmake/<platform>/toolchain.cmake),
# built with this one so that it follows every `cmake --build`. The programs land in OUTPUT.
include(ExternalProject)
function(add_platform_build name)
  cmake_parse_arguments(PARSE_ARGV 1 build "" "PLATFORM;SOURCE;BUILD;OUTPUT" "ARGS")
  forget_other_source(${build_BUILD} ${build_SOURCE})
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

# A build tree that was configured from another folder (one made before its project moved) is
# removed, to be made afresh: CMake refuses to configure it again from `source`.
function(forget_other_source tree source)
  if(NOT EXISTS ${tree}/CMakeCache.txt)
    return()
  endif()
  file(STRINGS ${tree}/CMakeCache.txt home REGEX "^CMAKE_HOME_DIRECTORY:INTERNAL=")
  string(REPLACE "CMAKE_HOME_DIRECTORY:INTERNAL=" "" home "${home}")
  if(NOT home)
    return()
  endif()
  file(REAL_PATH "${home}" home)
  file(REAL_PATH ${source} source)
  if(NOT home STREQUAL source)
    message(STATUS "${tree} was made from ${home}: making it afresh")
    file(REMOVE_RECURSE ${tree})
  endif()
endfunction()
