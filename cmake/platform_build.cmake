# A platform's programs as a CMake project of their own in `folder` (with its toolchain.cmake),
# built with this one so that they follow every `cmake --build`. They land in build/<output>/,
# which `output_var` names for the rest of the build; further arguments go to its configuration.
include(ExternalProject)
function(add_platform_build name folder output output_var)
  set(output ${CMAKE_BINARY_DIR}/${output})
  ExternalProject_Add(${name}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/${folder}
    BINARY_DIR ${output}-build
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/${folder}/toolchain.cmake
      -D${output_var}=${output}
      ${ARGN}
    INSTALL_COMMAND ""
    # The sources live outside the sub-project's sight of changes: let its own make decide.
    BUILD_ALWAYS TRUE)
  set(${output_var} ${output} PARENT_SCOPE)
endfunction()
