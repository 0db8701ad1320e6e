# The tests of what a release hands out: the installed tree, the manual pages, the Debian package
# and what the Linux programs need at run time (dist/test_release.py), of this build and of each
# other architecture's.
add_test(NAME release_install
  COMMAND ${RELEASE_PYTHON} -m unittest -v test_release.InstallTest
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/dist)
add_test(NAME release_man_pages
  COMMAND ${RELEASE_PYTHON} -m unittest -v test_release.ManPageTest
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/dist)
set_tests_properties(release_install release_man_pages PROPERTIES
  ENVIRONMENT "BUILD_DIR=${CMAKE_BINARY_DIR};PYTHONDONTWRITEBYTECODE=1" TIMEOUT 120)

# For the tests, a list that an environment variable can hold.
string(REPLACE ";" "," shared_files_list "${SHARED_FILES}")

# The other architectures' builds take no sanitizers: their packages and linkage, under qemu-user.
foreach(arch ${CROSS_ARCHITECTURES})
  set(env BUILD_DIR=${CROSS_BIN_${arch}} DEB_ARCHITECTURE=${arch} EMULATOR=${CROSS_EMULATOR_${arch}}
    SHARED_FILES=${shared_files_list} PYTHONDONTWRITEBYTECODE=1)
  add_test(NAME release_linkage_${arch}
    COMMAND ${RELEASE_PYTHON} -m unittest -v test_release.LinkageTest
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/dist)
  add_test(NAME release_deb_package_${arch}
    COMMAND ${RELEASE_PYTHON} -m unittest -v test_release.PackageTest
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/dist)
  set_tests_properties(release_linkage_${arch} PROPERTIES ENVIRONMENT "${env}" LABELS ${arch}
    TIMEOUT 60)
  set_tests_properties(release_deb_package_${arch} PROPERTIES ENVIRONMENT "${env}"
    LABELS "${arch};cross-full;opt-in" TIMEOUT 300)
endforeach()

# Only the plain build is packaged, and the sanitizers' runtimes need more than libc.
if(SANITIZE)
  return()
endif()
add_test(NAME release_deb_package
  COMMAND ${RELEASE_PYTHON} -m unittest -v test_release.PackageTest
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/dist)
set_tests_properties(release_deb_package PROPERTIES
  ENVIRONMENT "BUILD_DIR=${CMAKE_BINARY_DIR};SHARED_FILES=${shared_files_list};PYTHONDONTWRITEBYTECODE=1"
  TIMEOUT 300)
add_test(NAME release_linkage
  COMMAND ${RELEASE_PYTHON} -m unittest -v test_release.LinkageTest
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/dist)
set_tests_properties(release_linkage PROPERTIES
  ENVIRONMENT "BUILD_DIR=${CMAKE_BINARY_DIR};PYTHONDONTWRITEBYTECODE=1" TIMEOUT 60)
