// The GetLastError codes of each Windows file step and the report numbers they give, including
// those (a full or write-protected disk, a drive not ready) that Wine cannot produce. The codes
// are named and numbered as the Windows list of system error codes gives them; where a Wine
// suite raises the code for real, the case says which.
#include "file_errors.h"

#include <gtest/gtest.h>

#include "platform/error_numbers.h"
#include "platform/files.h"

namespace {

// The system error codes, as winerror.h spells them.
enum : unsigned long {
  ERROR_INVALID_FUNCTION = 1,
  ERROR_FILE_NOT_FOUND = 2,
  ERROR_PATH_NOT_FOUND = 3,
  ERROR_TOO_MANY_OPEN_FILES = 4,
  ERROR_ACCESS_DENIED = 5,
  ERROR_INVALID_HANDLE = 6,
  ERROR_NOT_ENOUGH_MEMORY = 8,
  ERROR_INVALID_DRIVE = 15,
  ERROR_NO_MORE_FILES = 18,
  ERROR_WRITE_PROTECT = 19,
  ERROR_NOT_READY = 21,
  ERROR_CRC = 23,
  ERROR_NOT_DOS_DISK = 26,
  ERROR_SECTOR_NOT_FOUND = 27,
  ERROR_WRITE_FAULT = 29,
  ERROR_GEN_FAILURE = 31,
  ERROR_SHARING_VIOLATION = 32,
  ERROR_LOCK_VIOLATION = 33,
  ERROR_HANDLE_DISK_FULL = 39,
  ERROR_DEV_NOT_EXIST = 55,
  ERROR_NETNAME_DELETED = 64,
  ERROR_CANNOT_MAKE = 82,
  ERROR_DISK_FULL = 112,
  ERROR_INVALID_NAME = 123,
  ERROR_DIRECTORY = 267,
  ERROR_UNRECOGNIZED_VOLUME = 1005,
  ERROR_NO_MEDIA_IN_DRIVE = 1112,
  ERROR_IO_DEVICE = 1117,
  ERROR_NO_SYSTEM_RESOURCES = 1450,
  ERROR_UNRECOGNIZED_MEDIA = 1785,
};

struct Case {
  const char* id;
  unsigned long code;
  FileStep step;
  int number;
};

const Case Cases[] = {
    // The search: "no such file" for every refusal but the device errors. No such file: each run
    // that writes a new script (scenario_wine).
    {"find-no-file", ERROR_FILE_NOT_FOUND, StepFind, FileAbsent},
    {"find-no-path", ERROR_PATH_NOT_FOUND, StepFind, FileAbsent},
    {"find-no-more", ERROR_NO_MORE_FILES, StepFind, FileAbsent},
    {"find-access", ERROR_ACCESS_DENIED, StepFind, FileAbsent},
    {"find-wildcard-in-directory", ERROR_INVALID_NAME, StepFind, FileAbsent},
    {"find-invalid-drive", ERROR_INVALID_DRIVE, StepFind, ErrorDeviceUnavailable},
    {"find-not-ready", ERROR_NOT_READY, StepFind, ErrorDiskNotReady},
    {"find-no-media", ERROR_NO_MEDIA_IN_DRIVE, StepFind, ErrorDiskNotReady},
    {"find-crc", ERROR_CRC, StepFind, ErrorDeviceIo},
    {"find-unrecognized-volume", ERROR_UNRECOGNIZED_VOLUME, StepFind, ErrorDiskMedia},
    // Opening an existing file. No such file: each run that writes a new script; access denied:
    // the read-only script (test_reports test_read_only_script_set_by_attrib_is_refused).
    {"open-no-file", ERROR_FILE_NOT_FOUND, StepOpen, FileAbsent},
    {"open-no-path", ERROR_PATH_NOT_FOUND, StepOpen, ErrorPathNotFound},
    {"open-handles", ERROR_TOO_MANY_OPEN_FILES, StepOpen, ErrorTooManyFiles},
    {"open-read-only", ERROR_ACCESS_DENIED, StepOpen, ErrorPathFileAccess},
    {"open-sharing", ERROR_SHARING_VIOLATION, StepOpen, ErrorPermissionDenied},
    {"open-lock", ERROR_LOCK_VIOLATION, StepOpen, ErrorPermissionDenied},
    {"open-write-protect", ERROR_WRITE_PROTECT, StepOpen, ErrorPermissionDenied},
    {"open-not-ready", ERROR_NOT_READY, StepOpen, ErrorDiskNotReady},
    {"open-invalid-name", ERROR_INVALID_NAME, StepOpen, ErrorBadFileName},
    {"open-file-as-directory", ERROR_DIRECTORY, StepOpen, ErrorPathNotFound},
    {"open-other", ERROR_INVALID_FUNCTION, StepOpen, ErrorTooManyFiles},
    // Creating. No path: a game folder that does not exist (test_reports
    // test_addresses_name_the_failing_statement_and_stay_from_run_to_run); access denied: a
    // folder where the script should be (scenario_wine).
    {"create-no-file", ERROR_FILE_NOT_FOUND, StepCreate, ErrorFileNotFound},
    {"create-no-path", ERROR_PATH_NOT_FOUND, StepCreate, ErrorPathNotFound},
    {"create-access", ERROR_ACCESS_DENIED, StepCreate, ErrorPathFileAccess},
    {"create-full-directory", ERROR_CANNOT_MAKE, StepCreate, ErrorTooManyFiles},
    {"create-disk-full", ERROR_DISK_FULL, StepCreate, ErrorTooManyFiles},
    {"create-handle-disk-full", ERROR_HANDLE_DISK_FULL, StepCreate, ErrorTooManyFiles},
    {"create-write-protect", ERROR_WRITE_PROTECT, StepCreate, ErrorPermissionDenied},
    {"create-no-memory", ERROR_NOT_ENOUGH_MEMORY, StepCreate, ErrorOutOfMemory},
    {"create-other", ERROR_NO_SYSTEM_RESOURCES, StepCreate, ErrorTooManyFiles},
    // Writing, the cut included, and closing.
    {"write-disk-full", ERROR_DISK_FULL, StepWrite, ErrorDiskFull},
    {"write-handle-disk-full", ERROR_HANDLE_DISK_FULL, StepWrite, ErrorDiskFull},
    {"write-access", ERROR_ACCESS_DENIED, StepWrite, ErrorPathFileAccess},
    {"write-lock", ERROR_LOCK_VIOLATION, StepWrite, ErrorPermissionDenied},
    {"write-write-protect", ERROR_WRITE_PROTECT, StepWrite, ErrorPermissionDenied},
    {"write-fault", ERROR_WRITE_FAULT, StepWrite, ErrorDeviceFault},
    {"write-sector", ERROR_SECTOR_NOT_FOUND, StepWrite, ErrorDeviceIo},
    {"write-general", ERROR_GEN_FAILURE, StepWrite, ErrorDeviceIo},
    {"write-io-device", ERROR_IO_DEVICE, StepWrite, ErrorDeviceIo},
    {"write-media", ERROR_UNRECOGNIZED_MEDIA, StepWrite, ErrorDiskMedia},
    {"write-not-dos-disk", ERROR_NOT_DOS_DISK, StepWrite, ErrorDiskMedia},
    {"write-not-ready", ERROR_NOT_READY, StepWrite, ErrorDiskNotReady},
    {"write-other", ERROR_INVALID_FUNCTION, StepWrite, ErrorDeviceIo},
    {"write-no-file", ERROR_FILE_NOT_FOUND, StepWrite, ErrorDeviceIo},
    {"close-disk-full", ERROR_DISK_FULL, StepClose, ErrorDiskFull},
    {"close-handle", ERROR_INVALID_HANDLE, StepClose, ErrorDeviceIo},
    {"close-network-gone", ERROR_NETNAME_DELETED, StepClose, ErrorDeviceIo},
    {"close-drive-gone", ERROR_DEV_NOT_EXIST, StepClose, ErrorDeviceUnavailable},
};

TEST(Win32FileError, Table) {
  for (const Case& c : Cases) EXPECT_EQ(Win32FileError(c.code, c.step), c.number) << c.id;
}

}  // namespace
