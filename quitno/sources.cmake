# The sources of QUITNO: its core and one main per platform. The Linux build and the DOS and
# Windows sub-projects all take them from here.
set(QUITNO_CORE_SOURCES
  split_command_tail.cpp
  parse_exit_value.cpp
)
set(QUITNO_POSIX_MAIN main_posix.cpp)
set(QUITNO_DOS_MAIN main_dos.cpp)
set(QUITNO_WIN32_MAIN main_win32.cpp)
# Each with the folder in front, for the builds that live elsewhere.
foreach(list QUITNO_CORE_SOURCES QUITNO_POSIX_MAIN QUITNO_DOS_MAIN QUITNO_WIN32_MAIN)
  list(TRANSFORM ${list} PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
endforeach()
