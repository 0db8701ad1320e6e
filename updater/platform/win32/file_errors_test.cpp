// The GetLastError codes of each Windows file step and the report numbers they give, including
// those (a full or write-protected disk, a drive not ready) that Wine cannot produce.
#include "file_errors.h"

#include <gtest/gtest.h>

#include "fatal_report.h"
#include "platform/files.h"

namespace {

struct Case {
  const char* id;
  unsigned long code;
  FileStep step;
  int number;
};

const Case Cases[] = {
    // The search: "no such file" for every refusal but the device errors.
    {"find-no-file", 2, StepFind, FileAbsent},
    {"find-no-path", 3, StepFind, FileAbsent},
    {"find-no-more", 18, StepFind, FileAbsent},
    {"find-access", 5, StepFind, FileAbsent},
    {"find-wildcard-in-directory", 123, StepFind, FileAbsent},
    {"find-invalid-drive", 15, StepFind, ErrorDeviceUnavailable},
    {"find-not-ready", 21, StepFind, ErrorDiskNotReady},
    {"find-no-media", 1112, StepFind, ErrorDiskNotReady},
    {"find-crc", 23, StepFind, ErrorDeviceIo},
    {"find-unrecognized-volume", 1005, StepFind, ErrorDiskMedia},
    // Opening an existing file.
    {"open-no-file", 2, StepOpen, FileAbsent},
    {"open-no-path", 3, StepOpen, ErrorPathNotFound},
    {"open-handles", 4, StepOpen, ErrorTooManyFiles},
    {"open-read-only", 5, StepOpen, ErrorPathFileAccess},
    {"open-sharing", 32, StepOpen, ErrorPermissionDenied},
    {"open-lock", 33, StepOpen, ErrorPermissionDenied},
    {"open-write-protect", 19, StepOpen, ErrorPermissionDenied},
    {"open-not-ready", 21, StepOpen, ErrorDiskNotReady},
    {"open-invalid-name", 123, StepOpen, ErrorBadFileName},
    {"open-file-as-directory", 267, StepOpen, ErrorPathNotFound},
    {"open-other", 1, StepOpen, ErrorTooManyFiles},
    // Creating.
    {"create-no-file", 2, StepCreate, ErrorFileNotFound},
    {"create-no-path", 3, StepCreate, ErrorPathNotFound},
    {"create-access", 5, StepCreate, ErrorPathFileAccess},
    {"create-full-directory", 82, StepCreate, ErrorTooManyFiles},
    {"create-disk-full", 112, StepCreate, ErrorTooManyFiles},
    {"create-write-protect", 19, StepCreate, ErrorPermissionDenied},
    {"create-no-memory", 8, StepCreate, ErrorOutOfMemory},
    {"create-other", 1450, StepCreate, ErrorTooManyFiles},
    // Writing, the cut included, and closing.
    {"write-disk-full", 112, StepWrite, ErrorDiskFull},
    {"write-handle-disk-full", 39, StepWrite, ErrorDiskFull},
    {"write-access", 5, StepWrite, ErrorPathFileAccess},
    {"write-lock", 33, StepWrite, ErrorPermissionDenied},
    {"write-write-protect", 19, StepWrite, ErrorPermissionDenied},
    {"write-fault", 29, StepWrite, ErrorDeviceFault},
    {"write-sector", 27, StepWrite, ErrorDeviceIo},
    {"write-general", 31, StepWrite, ErrorDeviceIo},
    {"write-io-device", 1117, StepWrite, ErrorDeviceIo},
    {"write-media", 1785, StepWrite, ErrorDiskMedia},
    {"write-not-ready", 21, StepWrite, ErrorDiskNotReady},
    {"write-other", 1, StepWrite, ErrorDeviceIo},
    {"write-no-file", 2, StepWrite, ErrorDeviceIo},
    {"close-disk-full", 112, StepClose, ErrorDiskFull},
    {"close-handle", 6, StepClose, ErrorDeviceIo},
    {"close-network-gone", 64, StepClose, ErrorDeviceIo},
    {"close-drive-gone", 55, StepClose, ErrorDeviceUnavailable},
};

TEST(Win32FileError, Table) {
  for (const Case& c : Cases) EXPECT_EQ(Win32FileError(c.code, c.step), c.number) << c.id;
}

}  // namespace
