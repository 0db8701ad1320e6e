# Makes a distribution archive: cmake -DZIP=<zip> -DDOS_DIR=<dir of the programs>
# [-DSUFFIX=EXE] -DTEXT_DIR=<dir of README.TXT and FILE_ID.DIZ> -DARCHIVE=<archive>
# -P make_archive.cmake. The programs are UPDATER.COM and QUITNO.COM unless SUFFIX says otherwise.
# The archive is made again only when one of its files is newer.
if(NOT SUFFIX)
  set(SUFFIX COM)
endif()
set(members ${DOS_DIR}/UPDATER.${SUFFIX} ${DOS_DIR}/QUITNO.${SUFFIX} ${TEXT_DIR}/README.TXT
  ${TEXT_DIR}/FILE_ID.DIZ)
set(stale FALSE)
foreach(member ${members})
  if(NOT EXISTS ${member})
    message(FATAL_ERROR "${member} is missing: the archive cannot be made")
  endif()
  if(NOT EXISTS ${ARCHIVE} OR ${member} IS_NEWER_THAN ${ARCHIVE})
    set(stale TRUE)
  endif()
endforeach()
if(NOT stale)
  return()
endif()
get_filename_component(dir ${ARCHIVE} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
file(REMOVE ${ARCHIVE} ${ARCHIVE}.new)
# -j: names without directories; -k: names and attributes as DOS keeps them; -X: no Unix extras.
execute_process(COMMAND ${ZIP} -q -j -k -X ${ARCHIVE}.new ${members} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "zip failed for ${ARCHIVE}")
endif()
file(RENAME ${ARCHIVE}.new ${ARCHIVE})
