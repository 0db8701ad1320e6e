# The sources of UPDATER, relative to updater/: one list for the core, one per platform. The
# Linux build and the DOS and Windows sub-projects all take them from here.
set(UPDATER_CORE_SOURCES
  text.cpp
  text_builder.cpp
  fatal_report.cpp
  console_output.cpp
  environment.cpp
  game_directory.cpp
  door_scripts.cpp
  qualify_path.cpp
  answer_field.cpp
  line_editor.cpp
  answer_line.cpp
  script_file.cpp
  script_writer.cpp
)
set(UPDATER_POSIX_SOURCES
  platform/posix/console.cpp
  platform/posix/signals.cpp
  platform/posix/screen.cpp
  platform/posix/pause.cpp
  platform/posix/keyboard.cpp
  platform/posix/redirected_input.cpp
  platform/posix/key_sequences.cpp
  platform/posix/files.cpp
  platform/posix/drives.cpp
  platform/posix/dos_names.cpp
  platform/posix/dos_paths.cpp
  platform/posix/attributes.cpp
  platform/posix/host_errors.cpp
  platform/posix/process.cpp
)
set(UPDATER_DOS_SOURCES
  platform/dos/console.cpp
  platform/dos/append.cpp
  platform/dos/device_modes.cpp
  platform/dos/screen.cpp
  platform/dos/keyboard.cpp
  platform/dos/files.cpp
  platform/dos/dos_errors.cpp
  platform/dos/process.cpp
)
set(UPDATER_WIN32_SOURCES
  platform/win32/console.cpp
  platform/win32/screen.cpp
  platform/win32/keyboard.cpp
  platform/win32/key_events.cpp
  platform/win32/files.cpp
  platform/win32/file_errors.cpp
  platform/win32/oem_text.cpp
  platform/win32/process.cpp
)
# Each list with the folder in front, for the builds that live elsewhere.
foreach(list UPDATER_CORE_SOURCES UPDATER_POSIX_SOURCES UPDATER_DOS_SOURCES UPDATER_WIN32_SOURCES)
  list(TRANSFORM ${list} PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
endforeach()
