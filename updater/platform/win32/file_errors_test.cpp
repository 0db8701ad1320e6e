// The GetLastError codes of each Windows file step and the report numbers they give, including
// those (a full or write-protected disk, a drive not ready) that Wine cannot produce.
#include "file_errors.h"

#include <gtest/gtest.h>

#include "platform/error_numbers.h"
#include "platform/files.h"

namespace {

struct Case {
  const char* id;
  unsigned long code;
  Win32FileStep step;
  int number;
};

const Case Cases[] = {
    // The search: "no such file" for every refusal but the device errors.
    {"find-no-file", 2, Win32Find, FileAbsent},
    {"find-no-path", 3, Win32Find, FileAbsent},
    {"find-no-more", 18, Win32Find, FileAbsent},
    {"find-access", 5, Win32Find, FileAbsent},
    {"find-wildcard-in-directory", 123, Win32Find, FileAbsent},
    {"find-invalid-drive", 15, Win32Find, ErrorDeviceUnavailable},
    {"find-not-ready", 21, Win32Find, ErrorDiskNotReady},
    {"find-no-media", 1112, Win32Find, ErrorDiskNotReady},
    {"find-crc", 23, Win32Find, ErrorDeviceIo},
    {"find-unrecognized-volume", 1005, Win32Find, ErrorDiskMedia},
    // Opening an existing file.
    {"open-no-file", 2, Win32Open, FileAbsent},
    {"open-no-path", 3, Win32Open, ErrorPathNotFound},
    {"open-handles", 4, Win32Open, ErrorTooManyFiles},
    {"open-read-only", 5, Win32Open, ErrorPathFileAccess},
    {"open-sharing", 32, Win32Open, ErrorPermissionDenied},
    {"open-lock", 33, Win32Open, ErrorPermissionDenied},
    {"open-write-protect", 19, Win32Open, ErrorPermissionDenied},
    {"open-not-ready", 21, Win32Open, ErrorDiskNotReady},
    {"open-invalid-name", 123, Win32Open, ErrorBadFileName},
    {"open-file-as-directory", 267, Win32Open, ErrorPathNotFound},
    {"open-other", 1, Win32Open, ErrorTooManyFiles},
    // Creating.
    {"create-no-file", 2, Win32Create, ErrorFileNotFound},
    {"create-no-path", 3, Win32Create, ErrorPathNotFound},
    {"create-access", 5, Win32Create, ErrorPathFileAccess},
    {"create-full-directory", 82, Win32Create, ErrorTooManyFiles},
    {"create-disk-full", 112, Win32Create, ErrorTooManyFiles},
    {"create-write-protect", 19, Win32Create, ErrorPermissionDenied},
    {"create-no-memory", 8, Win32Create, ErrorOutOfMemory},
    {"create-other", 1450, Win32Create, ErrorTooManyFiles},
    // Writing, the cut included, and closing.
    {"write-disk-full", 112, Win32Write, ErrorDiskFull},
    {"write-handle-disk-full", 39, Win32Write, ErrorDiskFull},
    {"write-access", 5, Win32Write, ErrorPathFileAccess},
    {"write-lock", 33, Win32Write, ErrorPermissionDenied},
    {"write-write-protect", 19, Win32Write, ErrorPermissionDenied},
    {"write-fault", 29, Win32Write, ErrorDeviceFault},
    {"write-sector", 27, Win32Write, ErrorDeviceIo},
    {"write-general", 31, Win32Write, ErrorDeviceIo},
    {"write-io-device", 1117, Win32Write, ErrorDeviceIo},
    {"write-media", 1785, Win32Write, ErrorDiskMedia},
    {"write-not-ready", 21, Win32Write, ErrorDiskNotReady},
    {"write-other", 1, Win32Write, ErrorDeviceIo},
    {"write-no-file", 2, Win32Write, ErrorDeviceIo},
    {"close-disk-full", 112, Win32Close, ErrorDiskFull},
    {"close-handle", 6, Win32Close, ErrorDeviceIo},
    {"close-network-gone", 64, Win32Close, ErrorDeviceIo},
    {"close-drive-gone", 55, Win32Close, ErrorDeviceUnavailable},
};

TEST(Win32FileError, Table) {
  for (const Case& c : Cases) EXPECT_EQ(Win32FileError(c.code, c.step), c.number) << c.id;
}

}  // namespace
