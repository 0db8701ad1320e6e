# Run by CPack on the staged package: manual pages compressed, copyright and changelog added, as
# Debian's policy asks. CPACK_DOOR_DOCS holds the texts.
file(GLOB_RECURSE pages ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.1)
if(NOT pages)
  message(FATAL_ERROR "no manual pages staged in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(page ${pages})
  execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed for ${page}")
  endif()
endforeach()
set(doc ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${CPACK_PACKAGE_NAME})
file(MAKE_DIRECTORY ${doc})
file(COPY ${CPACK_DOOR_DOCS}/copyright DESTINATION ${doc} FILE_PERMISSIONS OWNER_READ OWNER_WRITE
  GROUP_READ WORLD_READ)
file(COPY ${CPACK_DOOR_DOCS}/changelog DESTINATION ${doc} FILE_PERMISSIONS OWNER_READ OWNER_WRITE
  GROUP_READ WORLD_READ)
execute_process(COMMAND gzip -9nf ${doc}/changelog RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip failed for ${doc}/changelog")
endif()

# A cross build names its libc as the architecture's own packages do: the cross libc's shlibs say
# libc6:armhf, meant for a multiarch machine; dpkg-shlibdeps reads debian/shlibs.local first.
if(CPACK_DOOR_CROSS_SHLIBS)
  file(READ ${CPACK_DOOR_CROSS_SHLIBS} shlibs)
  string(REPLACE ":${CPACK_DEBIAN_PACKAGE_ARCHITECTURE} " " " shlibs "${shlibs}")
  file(WRITE ${CPACK_TEMPORARY_DIRECTORY}/debian/shlibs.local "${shlibs}")
endif()
