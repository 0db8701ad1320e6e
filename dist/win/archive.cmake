# build/dist/DOORWIN.ZIP for BBS file areas: UPDATER.EXE, QUITNO.EXE, README.TXT, FILE_ID.DIZ. It
# ships the 32-bit programs, which every Windows from XP on runs (64-bit Windows through WoW64).
set(WIN_ARCHIVE ${CMAKE_BINARY_DIR}/dist/DOORWIN.ZIP)
add_dist_archive(win_archive ${WIN_ARCHIVE} windows32_programs ${WIN32_OUTPUT_DIR} EXE
  ${CMAKE_CURRENT_LIST_DIR})
if(NOT BUILD_TESTING)
  return()
endif()
# It reads 32-bit and 64-bit programs alike, so a wrong build shows as such.
find_program(MINGW_OBJDUMP x86_64-w64-mingw32-objdump)
add_test(NAME release_win_archive
  COMMAND ${RELEASE_PYTHON} -m unittest -v test_release.ArchiveTest
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/dist)
set_tests_properties(release_win_archive PROPERTIES
  ENVIRONMENT "DIST_ARCHIVE=${WIN_ARCHIVE};DIST_SUFFIX=EXE;DIST_PROGRAMS=${WIN32_OUTPUT_DIR};DIST_TEXTS=${CMAKE_CURRENT_LIST_DIR};OBJDUMP=${MINGW_OBJDUMP};PYTHONDONTWRITEBYTECODE=1"
  TIMEOUT 60)
