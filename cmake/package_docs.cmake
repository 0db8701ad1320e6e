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

# The newest glibc symbol version that the staged programs name (readelf reads any architecture).
function(needed_glibc out)
  file(GLOB programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*)
  set(newest 0)
  foreach(program ${programs})
    execute_process(COMMAND readelf -V -W ${program} OUTPUT_VARIABLE needs RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "readelf failed for ${program}")
    endif()
    string(REGEX MATCHALL "GLIBC_[0-9]+(\\.[0-9]+)+" versions "${needs}")
    foreach(version ${versions})
      string(REPLACE "GLIBC_" "" version ${version})
      if(version VERSION_GREATER newest)
        set(newest ${version})
      endif()
    endforeach()
  endforeach()
  set(${out} ${newest} PARENT_SCOPE)
endfunction()

# A cross build names its libc as the architecture's own packages do: the cross libc's shlibs say
# libc6:armhf, meant for a multiarch machine; dpkg-shlibdeps reads debian/shlibs.local first.
# Without a symbols file that shlibs names the cross libc's own version, newer than the programs
# need, so the bound is the newest glibc version that they name, as a symbols file would give.
if(CPACK_DOOR_CROSS_SHLIBS)
  file(READ ${CPACK_DOOR_CROSS_SHLIBS} shlibs)
  string(REPLACE ":${CPACK_DEBIAN_PACKAGE_ARCHITECTURE} " " " shlibs "${shlibs}")
  needed_glibc(glibc)
  string(REGEX REPLACE "libc6 \\(>= [0-9.]+\\)" "libc6 (>= ${glibc})" shlibs "${shlibs}")
  file(WRITE ${CPACK_TEMPORARY_DIRECTORY}/debian/shlibs.local "${shlibs}")
endif()
