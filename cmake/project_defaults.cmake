# What each CMake project of this build starts with (the top-level one, the DOS and Windows
# programs' and the test tools'): project_defaults(<build type> <programs folder>).
macro(project_defaults build_type programs_dir)
  set(CMAKE_CXX_STANDARD 17)
  set(CMAKE_CXX_STANDARD_REQUIRED ON)
  set(CMAKE_CXX_EXTENSIONS OFF)
  # `build_type` unless asked otherwise; the cache shows the choice.
  if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE ${build_type} CACHE STRING "Build type" FORCE)
  endif()
  # Not on the assembly sources, which GCC only preprocesses and assembles.
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-Wall> $<$<COMPILE_LANGUAGE:C,CXX>:-Wextra>)
  # The programs land there: out/ in the build tree when the project is built on its own.
  if("${programs_dir}" STREQUAL "")
    set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/out)
  else()
    set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${programs_dir})
  endif()
  # Flags that keep the shared core buildable without a hosted runtime (the DOS build links it
  # bare, and its toolchain gives them to everything).
  set(CORE_FLAGS -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics)
endmacro()
