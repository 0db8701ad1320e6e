# Release: what `cmake --install` puts in place (the Linux programs, stripped, and their manual
# pages), the tests of that and of the Debian package, the benchmark programs, and the DOS and
# Windows distribution archives that BBS file areas take. Included after every target.
set(RELEASE_PYTHON /usr/bin/python3)
# Installed stripped, as `cmake --install --strip` would; the build tree keeps its debug symbols.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS updater quitno RUNTIME DESTINATION bin)
install(FILES docs/updater.1 docs/quitno.1 DESTINATION share/man/man1)
# The DOS and Windows programs and their archives, for sysops who copy them into an emulator's drive
# or onto the BBS machine: data the same on every architecture, under share/door-installer.
# A cross build takes them from the native build (NATIVE_SHARED_FILES).
set(SHARED_FILES ${NATIVE_SHARED_FILES})
if(TARGET dos_programs)
  list(APPEND SHARED_FILES ${DOS_OUTPUT_DIR}/UPDATER.COM ${DOS_OUTPUT_DIR}/QUITNO.COM
    ${CMAKE_BINARY_DIR}/dist/DOORINST.ZIP)
endif()
if(TARGET windows32_programs)
  list(APPEND SHARED_FILES ${WIN32_OUTPUT_DIR}/UPDATER.EXE ${WIN32_OUTPUT_DIR}/QUITNO.EXE
    ${CMAKE_BINARY_DIR}/dist/DOORWIN.ZIP)
endif()
if(SHARED_FILES)
  install(FILES ${SHARED_FILES} DESTINATION share/door-installer)
endif()
# For the tests, a list that an environment variable can hold.
string(REPLACE ";" "," SHARED_FILES_LIST "${SHARED_FILES}")

if(BUILD_TESTING)
  add_test(NAME release_install
    COMMAND ${RELEASE_PYTHON} -m unittest -v test_release.InstallTest
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/dist)
  add_test(NAME release_man_pages
    COMMAND ${RELEASE_PYTHON} -m unittest -v test_release.ManPageTest
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/dist)
  set_tests_properties(release_install release_man_pages PROPERTIES
    ENVIRONMENT "BUILD_DIR=${CMAKE_BINARY_DIR};PYTHONDONTWRITEBYTECODE=1" TIMEOUT 120)

  # The benchmarks measure the plain build, and only the plain build is packaged; a sanitized tree
  # has no use for them.
  if(NOT SANITIZE)
    add_test(NAME release_deb_package
      COMMAND ${RELEASE_PYTHON} -m unittest -v test_release.PackageTest
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/dist)
    set_tests_properties(release_deb_package PROPERTIES
      ENVIRONMENT "BUILD_DIR=${CMAKE_BINARY_DIR};SHARED_FILES=${SHARED_FILES_LIST};PYTHONDONTWRITEBYTECODE=1"
      TIMEOUT 300)
    # What the Linux programs need at run time; the sanitizers' runtimes need more.
    add_test(NAME release_linkage
      COMMAND ${RELEASE_PYTHON} -m unittest -v test_release.LinkageTest
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/dist)
    set_tests_properties(release_linkage PROPERTIES
      ENVIRONMENT "BUILD_DIR=${CMAKE_BINARY_DIR};PYTHONDONTWRITEBYTECODE=1" TIMEOUT 60)
    add_subdirectory(${CMAKE_SOURCE_DIR}/bench ${CMAKE_BINARY_DIR}/bench.d)
  endif()
endif()

# A distribution archive for BBS file areas, made again after every build of its programs:
# UPDATER.<suffix> and QUITNO.<suffix> of `programs_dir`, README.TXT and FILE_ID.DIZ of `text_dir`.
function(add_dist_archive target archive programs_target programs_dir suffix text_dir)
  find_program(ZIP_PROGRAM zip)
  if(NOT ZIP_PROGRAM)
    message(FATAL_ERROR "The distribution archives need zip (Debian package zip), or configure "
      "with -DBUILD_DOS=OFF -DBUILD_WINDOWS=OFF")
  endif()
  add_custom_target(${target} ALL
    COMMAND ${CMAKE_COMMAND} -DZIP=${ZIP_PROGRAM} -DDOS_DIR=${programs_dir} -DSUFFIX=${suffix}
      -DTEXT_DIR=${text_dir} -DARCHIVE=${archive}
      -P ${CMAKE_SOURCE_DIR}/dist/make_archive.cmake
    COMMENT "Distribution archive ${archive}"
    VERBATIM)
  add_dependencies(${target} ${programs_target})
endfunction()

# build/dist/DOORWIN.ZIP: the two 32-bit Windows programs and their two texts.
if(TARGET windows32_programs)
  include(${CMAKE_SOURCE_DIR}/dist/win/archive.cmake)
endif()

if(NOT BUILD_DOS OR NOT TARGET dos_programs)
  return()
endif()
# build/dist/DOORINST.ZIP: the two DOS programs and the two texts.
set(DIST_ARCHIVE ${CMAKE_BINARY_DIR}/dist/DOORINST.ZIP)
add_dist_archive(dist_archive ${DIST_ARCHIVE} dos_programs ${DOS_OUTPUT_DIR} COM
  ${CMAKE_SOURCE_DIR}/dist)
if(BUILD_TESTING)
  add_test(NAME release_archive
    COMMAND ${RELEASE_PYTHON} -m unittest -v test_release.ArchiveTest test_release.TextCheckTest
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/dist)
  set_tests_properties(release_archive PROPERTIES
    ENVIRONMENT "DIST_ARCHIVE=${DIST_ARCHIVE};DOS_BIN=${DOS_OUTPUT_DIR};PYTHONDONTWRITEBYTECODE=1"
    TIMEOUT 60)
endif()
