# The DOS runtime (dos_runtime/) built into the including project on toolchain.cmake beside this
# file, and add_com_program, which makes a .COM on it: for the programs' project and the DOS test
# tools' own.
get_filename_component(DOS_RUNTIME_DIR ${CMAKE_CURRENT_LIST_DIR}/../../dos_runtime ABSOLUTE)

# The start-up code for any DOS 2, linked first so that _start lands at 100h.
add_library(dos_crt0 OBJECT ${DOS_RUNTIME_DIR}/crt0.S)

add_library(dos_runtime STATIC ${DOS_RUNTIME_DIR}/gate.S ${DOS_RUNTIME_DIR}/stubs.S
  ${DOS_RUNTIME_DIR}/runtime.cpp ${DOS_RUNTIME_DIR}/vectors.cpp
  ${DOS_RUNTIME_DIR}/divide_error.cpp)
target_include_directories(dos_runtime PUBLIC ${DOS_RUNTIME_DIR})

# NAME.COM among the programs, from the start-up object `crt0` and the sources that follow; its
# ELF and linker map stay in the build tree.
function(add_com_program name crt0)
  add_executable(${name} $<TARGET_OBJECTS:${crt0}> ${ARGN})
  target_link_libraries(${name} PRIVATE dos_runtime)
  set_target_properties(${name} PROPERTIES SUFFIX .elf LINK_DEPENDS ${DOS_LINKER_SCRIPT}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set(com ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}.COM)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    COMMAND objcopy -O binary $<TARGET_FILE:${name}> ${com}
    # Zeros up to a whole paragraph: FreeDOS's loader counts a .COM's size in whole paragraphs
    # rounded down, and so loads one into a block a paragraph short, over the next block's header.
    COMMAND truncate --size=%16 ${com}
    VERBATIM)
endfunction()
