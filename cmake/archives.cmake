# The distribution archives that BBS file areas take, made again after every build of their
# programs, each with its test: build/dist/DOORINST.ZIP (the DOS programs) and build/dist/DOORWIN.ZIP
# (the 32-bit Windows programs, which every Windows from XP on runs, 64-bit Windows through WoW64).
find_program(ZIP_PROGRAM zip)
if(NOT ZIP_PROGRAM)
  message(FATAL_ERROR "The distribution archives need zip (Debian package zip), or configure "
    "with -DBUILD_DOS=OFF -DBUILD_WINDOWS=OFF")
endif()

# build/dist/`archive`: UPDATER.<suffix> and QUITNO.<suffix> of `programs_dir`, README.TXT and
# FILE_ID.DIZ of `text_dir`; `test` checks it, with `test_environment` added to what it is told.
function(add_dist_archive target archive programs_target programs_dir suffix text_dir test
    test_environment)
  set(path ${CMAKE_BINARY_DIR}/dist/${archive})
  add_custom_target(${target} ALL
    COMMAND ${CMAKE_COMMAND} -DZIP=${ZIP_PROGRAM} -DDOS_DIR=${programs_dir} -DSUFFIX=${suffix}
      -DTEXT_DIR=${text_dir} -DARCHIVE=${path}
      -P ${CMAKE_SOURCE_DIR}/dist/make_archive.cmake
    COMMENT "Distribution archive ${path}"
    VERBATIM)
  add_dependencies(${target} ${programs_target})
  if(NOT BUILD_TESTING)
    return()
  endif()
  add_test(NAME ${test}
    COMMAND ${RELEASE_PYTHON} -m unittest -v test_release.ArchiveTest test_release.TextCheckTest
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/dist)
  set_tests_properties(${test} PROPERTIES
    ENVIRONMENT "DIST_ARCHIVE=${path};DIST_SUFFIX=${suffix};DIST_PROGRAMS=${programs_dir};DIST_TEXTS=${text_dir};${test_environment};PYTHONDONTWRITEBYTECODE=1"
    TIMEOUT 60)
endfunction()

if(TARGET dos_programs)
  add_dist_archive(dist_archive DOORINST.ZIP dos_programs ${DOS_OUTPUT_DIR} COM
    ${CMAKE_SOURCE_DIR}/dist release_archive "")
endif()
if(TARGET windows32_programs)
  # It reads 32-bit and 64-bit programs alike, so a wrong build shows as such.
  find_program(MINGW_OBJDUMP x86_64-w64-mingw32-objdump)
  add_dist_archive(win_archive DOORWIN.ZIP windows32_programs ${WIN32_OUTPUT_DIR} EXE
    ${CMAKE_SOURCE_DIR}/dist/win release_win_archive OBJDUMP=${MINGW_OBJDUMP})
endif()
