// Host failures as the DOS error numbers of the report.
#include "host_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/error_numbers.h"

namespace {

struct ErrnoCase {
  int err;
  int error;
  // What IsDriveFailure must say of `error`, not of `err`: ENOSPC maps to ErrorDiskFull, so false.
  bool drive_failure;
};

// EIO and EXDEV have no row in ErrnoTable, so they check the fallback: the search runs out and
// gives ErrorDeviceIo, which counts as a drive failure.
const ErrnoCase Errnos[] = {
    {ENOENT, ErrorPathNotFound, false},      {ENOTDIR, ErrorPathNotFound, false},
    {EROFS, ErrorPermissionDenied, false},   {EMFILE, ErrorTooManyFiles, false},
    {ENFILE, ErrorTooManyFiles, false},      {EIO, ErrorDeviceIo, true},
    {ENOSPC, ErrorDiskFull, false},          {EDQUOT, ErrorDiskFull, false},
    {EFBIG, ErrorDiskFull, false},           {EACCES, ErrorPathFileAccess, false},
    {EPERM, ErrorPathFileAccess, false},     {EISDIR, ErrorPathFileAccess, false},
    {ENAMETOOLONG, ErrorBadFileName, false}, {EINVAL, ErrorBadFileName, false},
    {ENXIO, ErrorDeviceUnavailable, true},   {ENODEV, ErrorDeviceUnavailable, true},
    {ENOMEDIUM, ErrorDiskNotReady, true},    {EMEDIUMTYPE, ErrorDiskMedia, true},
    {ENOMEM, ErrorOutOfMemory, false},       {EXDEV, ErrorDeviceIo, true},
};

TEST(DosErrorOf, HostFailuresAsDosErrors) {
  for (const ErrnoCase& c : Errnos) {
    // A failed EXPECT lets the loop go on to the remaining rows; the errno printed tells which one
    // failed.
    EXPECT_EQ(DosErrorOf(c.err), c.error) << c.err;
    // Takes the mapped number, since IsDriveFailure compares DOS errors, not errno values.
    EXPECT_EQ(IsDriveFailure(DosErrorOf(c.err)), c.drive_failure) << c.err;
  }
}

}  // namespace
