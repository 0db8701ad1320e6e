# build/dist/DOORWIN.ZIP for BBS file areas: UPDATER.EXE, QUITNO.EXE, README.TXT, FILE_ID.DIZ.
find_program(ZIP_PROGRAM zip)
if(NOT ZIP_PROGRAM)
  message(FATAL_ERROR "The Windows archive needs zip (Debian package zip), or configure with -DBUILD_WINDOWS=OFF")
endif()
set(WIN_ARCHIVE ${CMAKE_BINARY_DIR}/dist/DOORWIN.ZIP)
add_custom_target(win_archive ALL
  COMMAND ${CMAKE_COMMAND} -DZIP=${ZIP_PROGRAM} -DDOS_DIR=${WIN_OUTPUT_DIR} -DSUFFIX=EXE
    -DTEXT_DIR=${CMAKE_CURRENT_LIST_DIR} -DARCHIVE=${WIN_ARCHIVE}
    -P ${CMAKE_SOURCE_DIR}/dist/make_archive.cmake
  COMMENT "Windows distribution archive ${WIN_ARCHIVE}"
  VERBATIM)
add_dependencies(win_archive windows_programs)
find_program(MINGW_OBJDUMP x86_64-w64-mingw32-objdump)
add_test(NAME release_win_archive
  COMMAND ${RELEASE_PYTHON} -m unittest -v test_release.ArchiveTest
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/dist)
set_tests_properties(release_win_archive PROPERTIES
  ENVIRONMENT "DIST_ARCHIVE=${WIN_ARCHIVE};DIST_SUFFIX=EXE;DIST_PROGRAMS=${WIN_OUTPUT_DIR};DIST_TEXTS=${CMAKE_CURRENT_LIST_DIR};OBJDUMP=${MINGW_OBJDUMP};PYTHONDONTWRITEBYTECODE=1"
  TIMEOUT 60)
