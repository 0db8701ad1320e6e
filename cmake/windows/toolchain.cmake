# Windows console programs from Debian's MinGW-w64 cross compilers (Win32 threads): 32-bit (i686,
# the build that runs on every Windows from XP on) or 64-bit (x86_64), as WIN_PROCESSOR says.
if(NOT WIN_PROCESSOR)
  set(WIN_PROCESSOR x86_64)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WIN_PROCESSOR)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${WIN_PROCESSOR})
set(CMAKE_CXX_COMPILER ${WIN_PROCESSOR}-w64-mingw32-g++-win32)
set(CMAKE_FIND_ROOT_PATH /usr/${WIN_PROCESSOR}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The headers declare only what Windows XP has, so that a newer call does not compile.
set(CMAKE_CXX_FLAGS_INIT "-D_WIN32_WINNT=0x0501 -DWINVER=0x0501")

# Statically linked: nothing to ship beside the .EXE but what every Windows has. The PE header
# asks for Windows XP (5.1) at most, so that XP's loader starts it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -s")
if(WIN_PROCESSOR STREQUAL i686)
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT
    " -Wl,--major-subsystem-version,5,--minor-subsystem-version,1"
    " -Wl,--major-os-version,5,--minor-os-version,1")
endif()
