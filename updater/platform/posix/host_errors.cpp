// Host errno values as the DOS error numbers of the report.
#include "host_errors.h"

#include <cerrno>

#include "platform/error_numbers.h"

namespace {

// How host failures read as DOS errors; anything else is a failure of the device.
struct ErrnoRow {
  int err;
  int error;
};

const ErrnoRow ErrnoTable[] = {
    {ENOENT, ErrorPathNotFound},      {ENOTDIR, ErrorPathNotFound},
    {ELOOP, ErrorPathNotFound},       {EACCES, ErrorPathFileAccess},
    {EPERM, ErrorPathFileAccess},     {EEXIST, ErrorPathFileAccess},
    {EISDIR, ErrorPathFileAccess},    {ETXTBSY, ErrorPathFileAccess},
    {EBUSY, ErrorPathFileAccess},     {EROFS, ErrorPermissionDenied},
    {EMFILE, ErrorTooManyFiles},      {ENFILE, ErrorTooManyFiles},
    {ENOSPC, ErrorDiskFull},          {EDQUOT, ErrorDiskFull},
    {EFBIG, ErrorDiskFull},           {ENAMETOOLONG, ErrorBadFileName},
    {EINVAL, ErrorBadFileName},       {ENXIO, ErrorDeviceUnavailable},
    {ENODEV, ErrorDeviceUnavailable}, {ENOMEDIUM, ErrorDiskNotReady},
    {EMEDIUMTYPE, ErrorDiskMedia},    {ENOMEM, ErrorOutOfMemory},
};

}  // namespace

int DosErrorOf(int err) {
  for (const ErrnoRow& row : ErrnoTable)
    if (row.err == err) return row.error;
  return ErrorDeviceIo;
}

bool IsDriveFailure(int error) {
  return error == ErrorDeviceIo || error == ErrorDeviceUnavailable || error == ErrorDiskNotReady ||
         error == ErrorDiskMedia || error == ErrorDeviceFault;
}
