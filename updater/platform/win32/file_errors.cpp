// GetLastError codes mapped to the fatal report's numbers, per file step. The codes below 90 are
// the DOS extended error codes, and keep their DOS meaning.
#include "file_errors.h"

#include "platform/error_numbers.h"
#include "platform/files.h"

namespace {

struct ErrorMapping {
  unsigned long code;
  int number;
};

// Device errors, whichever step meets them.
const ErrorMapping DeviceErrors[] = {
    {15, ErrorDeviceUnavailable},    // ERROR_INVALID_DRIVE
    {19, ErrorPermissionDenied},     // ERROR_WRITE_PROTECT
    {20, ErrorDeviceUnavailable},    // ERROR_BAD_UNIT
    {21, ErrorDiskNotReady},         // ERROR_NOT_READY
    {22, ErrorDeviceUnavailable},    // ERROR_BAD_COMMAND
    {23, ErrorDeviceIo},             // ERROR_CRC
    {24, ErrorDeviceIo},             // ERROR_BAD_LENGTH
    {25, ErrorDeviceIo},             // ERROR_SEEK
    {26, ErrorDiskMedia},            // ERROR_NOT_DOS_DISK
    {27, ErrorDeviceIo},             // ERROR_SECTOR_NOT_FOUND
    {28, ErrorDeviceIo},             // ERROR_OUT_OF_PAPER
    {29, ErrorDeviceFault},          // ERROR_WRITE_FAULT
    {30, ErrorDeviceIo},             // ERROR_READ_FAULT
    {31, ErrorDeviceIo},             // ERROR_GEN_FAILURE
    {34, ErrorDeviceIo},             // ERROR_WRONG_DISK
    {55, ErrorDeviceUnavailable},    // ERROR_DEV_NOT_EXIST: a network drive gone
    {59, ErrorDeviceIo},             // ERROR_UNEXP_NET_ERR
    {64, ErrorDeviceIo},             // ERROR_NETNAME_DELETED
    {483, ErrorDeviceIo},            // ERROR_DEVICE_HARDWARE_ERROR
    {1005, ErrorDiskMedia},          // ERROR_UNRECOGNIZED_VOLUME
    {1006, ErrorDeviceIo},           // ERROR_FILE_INVALID
    {1110, ErrorDeviceIo},           // ERROR_MEDIA_CHANGED
    {1112, ErrorDiskNotReady},       // ERROR_NO_MEDIA_IN_DRIVE
    {1117, ErrorDeviceIo},           // ERROR_IO_DEVICE
    {1167, ErrorDiskNotReady},       // ERROR_DEVICE_NOT_CONNECTED
    {1392, ErrorDeviceIo},           // ERROR_FILE_CORRUPT
    {1393, ErrorDeviceIo},           // ERROR_DISK_CORRUPT
    {1785, ErrorDiskMedia},          // ERROR_UNRECOGNIZED_MEDIA
};

// Refusals of opening, creating, writing and closing that are not device errors.
const ErrorMapping RefusalErrors[] = {
    {3, ErrorPathNotFound},       // ERROR_PATH_NOT_FOUND
    {4, ErrorTooManyFiles},       // ERROR_TOO_MANY_OPEN_FILES
    {5, ErrorPathFileAccess},     // ERROR_ACCESS_DENIED: read-only, or a directory
    {6, ErrorDeviceIo},           // ERROR_INVALID_HANDLE
    {8, ErrorOutOfMemory},        // ERROR_NOT_ENOUGH_MEMORY
    {12, ErrorPathFileAccess},    // ERROR_INVALID_ACCESS
    {14, ErrorOutOfMemory},       // ERROR_OUTOFMEMORY
    {32, ErrorPermissionDenied},  // ERROR_SHARING_VIOLATION: held open by another program
    {33, ErrorPermissionDenied},  // ERROR_LOCK_VIOLATION
    {82, ErrorTooManyFiles},      // ERROR_CANNOT_MAKE: no room for a directory entry
    {123, ErrorBadFileName},      // ERROR_INVALID_NAME
    {161, ErrorBadFileName},      // ERROR_BAD_PATHNAME
    {206, ErrorBadFileName},      // ERROR_FILENAME_EXCED_RANGE
    {267, ErrorPathNotFound},     // ERROR_DIRECTORY: a file where a directory should be
};

// ERROR_HANDLE_DISK_FULL and ERROR_DISK_FULL.
bool IsDiskFull(unsigned long code) { return code == 39 || code == 112; }

template <int N>
int Lookup(const ErrorMapping (&table)[N], unsigned long code) {
  for (const ErrorMapping& row : table)
    if (row.code == code) return row.number;
  return 0;
}

}  // namespace

int Win32FileError(unsigned long error, Win32FileStep step) {
  if (int device = Lookup(DeviceErrors, error)) return device;
  // The search refuses with "no such file" for everything else.
  if (step == Win32Find) return FileAbsent;
  bool making = step == Win32Open || step == Win32Create;
  // A full disk that refuses a new file has no room for its directory entry.
  if (IsDiskFull(error)) return making ? ErrorTooManyFiles : ErrorDiskFull;
  if (error == 2) {  // ERROR_FILE_NOT_FOUND
    if (step == Win32Open) return FileAbsent;
    if (step == Win32Create) return ErrorFileNotFound;
  }
  if (int refusal = Lookup(RefusalErrors, error)) return refusal;
  return making ? ErrorTooManyFiles : ErrorDeviceIo;
}
