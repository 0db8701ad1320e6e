# `cpack -G DEB` in the build tree: a Debian package of updater, quitno (stripped), their manual
# pages and the DOS and Windows programs that the build made, its Depends computed from the
# binaries by dpkg-shlibdeps. The staging step adds what Debian's
# policy asks of a package and leaves `cmake --install` as it is.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME door-installer)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "Door installer maintainers <maintainers@door-installer.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "writes the door scripts of a BBS game suite")
# The synopsis is the summary above; these are the lines after it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "updater writes the eight DOS batch scripts of a suite of BBS door games (the
door loop RUNGAMES.BAT and seven upload scripts) into the directory that the
environment variable DROMIKA names, asking before it replaces one, with DOS
drives, names and attributes layered on host directories. quitno ends with
the exit code given by its one argument, as the door loop expects.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A cross build's toolchain file names its architecture; dpkg's own is the native build's.
if(DEBIAN_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${DEBIAN_ARCHITECTURE})
endif()
# dpkg-shlibdeps finds the cross compiler's libc where that compiler links it, and reads its
# dependency from that libc's shlibs file (package_docs.cmake).
if(CMAKE_CROSSCOMPILING)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_FIND_ROOT_PATH}/lib)
  file(GLOB CPACK_DOOR_CROSS_SHLIBS
    /var/lib/dpkg/info/libc6-${DEBIAN_ARCHITECTURE}-cross.shlibs)
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_docs.cmake)
set(CPACK_DOOR_DOCS ${CMAKE_SOURCE_DIR}/dist/debian)
include(CPack)
