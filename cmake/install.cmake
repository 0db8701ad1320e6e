# What `cmake --install` puts in place: the Linux programs, stripped, their manual pages, and
# `shared_files` (the DOS and Windows programs and their archives, the same on every architecture)
# under share/door-installer.
# Installed stripped, as `cmake --install --strip` would; the build tree keeps its debug symbols.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS updater quitno RUNTIME DESTINATION bin)
install(FILES docs/updater.1 docs/quitno.1 DESTINATION share/man/man1)
if(SHARED_FILES)
  install(FILES ${SHARED_FILES} DESTINATION share/door-installer)
endif()
