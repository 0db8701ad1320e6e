// GetLastError codes mapped to the fatal report's numbers, per file step. The codes below 90 are
// the DOS extended error codes, and keep their DOS meaning.
#include "file_errors.h"

#include "platform/error_numbers.h"
#include "platform/files.h"

namespace {

const FileErrorRule Rules[] = {
    // Device errors, whichever step meets them.
    {15, ErrorDeviceUnavailable, ForAnyStep},  // ERROR_INVALID_DRIVE
    {19, ErrorPermissionDenied, ForAnyStep},   // ERROR_WRITE_PROTECT
    {20, ErrorDeviceUnavailable, ForAnyStep},  // ERROR_BAD_UNIT
    {21, ErrorDiskNotReady, ForAnyStep},       // ERROR_NOT_READY
    {22, ErrorDeviceUnavailable, ForAnyStep},  // ERROR_BAD_COMMAND
    {23, ErrorDeviceIo, ForAnyStep},           // ERROR_CRC
    {24, ErrorDeviceIo, ForAnyStep},           // ERROR_BAD_LENGTH
    {25, ErrorDeviceIo, ForAnyStep},           // ERROR_SEEK
    {26, ErrorDiskMedia, ForAnyStep},          // ERROR_NOT_DOS_DISK
    {27, ErrorDeviceIo, ForAnyStep},           // ERROR_SECTOR_NOT_FOUND
    {28, ErrorDeviceIo, ForAnyStep},           // ERROR_OUT_OF_PAPER
    {29, ErrorDeviceFault, ForAnyStep},        // ERROR_WRITE_FAULT
    {30, ErrorDeviceIo, ForAnyStep},           // ERROR_READ_FAULT
    {31, ErrorDeviceIo, ForAnyStep},           // ERROR_GEN_FAILURE
    {34, ErrorDeviceIo, ForAnyStep},           // ERROR_WRONG_DISK
    {55, ErrorDeviceUnavailable, ForAnyStep},  // ERROR_DEV_NOT_EXIST: a network drive gone
    {59, ErrorDeviceIo, ForAnyStep},           // ERROR_UNEXP_NET_ERR
    {64, ErrorDeviceIo, ForAnyStep},           // ERROR_NETNAME_DELETED
    {483, ErrorDeviceIo, ForAnyStep},          // ERROR_DEVICE_HARDWARE_ERROR
    {1005, ErrorDiskMedia, ForAnyStep},        // ERROR_UNRECOGNIZED_VOLUME
    {1006, ErrorDeviceIo, ForAnyStep},         // ERROR_FILE_INVALID
    {1110, ErrorDeviceIo, ForAnyStep},         // ERROR_MEDIA_CHANGED
    {1112, ErrorDiskNotReady, ForAnyStep},     // ERROR_NO_MEDIA_IN_DRIVE
    {1117, ErrorDeviceIo, ForAnyStep},         // ERROR_IO_DEVICE
    {1167, ErrorDiskNotReady, ForAnyStep},     // ERROR_DEVICE_NOT_CONNECTED
    {1392, ErrorDeviceIo, ForAnyStep},         // ERROR_FILE_CORRUPT
    {1393, ErrorDeviceIo, ForAnyStep},         // ERROR_DISK_CORRUPT
    {1785, ErrorDiskMedia, ForAnyStep},        // ERROR_UNRECOGNIZED_MEDIA
    // The search refuses with "no such file" for everything else.
    {AnyCode, FileAbsent, ForFind},
    // A full disk that refuses a new file has no room for its directory entry.
    {39, ErrorTooManyFiles, ForMaking},   // ERROR_HANDLE_DISK_FULL
    {112, ErrorTooManyFiles, ForMaking},  // ERROR_DISK_FULL
    {39, ErrorDiskFull, ForWriting},
    {112, ErrorDiskFull, ForWriting},
    {2, FileAbsent, ForOpen},  // ERROR_FILE_NOT_FOUND
    {2, ErrorFileNotFound, ForCreate},
    // Refusals of opening, creating, writing and closing that are not device errors.
    {3, ErrorPathNotFound, ForAnyStep},       // ERROR_PATH_NOT_FOUND
    {4, ErrorTooManyFiles, ForAnyStep},       // ERROR_TOO_MANY_OPEN_FILES
    {5, ErrorPathFileAccess, ForAnyStep},     // ERROR_ACCESS_DENIED: read-only, or a directory
    {6, ErrorDeviceIo, ForAnyStep},           // ERROR_INVALID_HANDLE
    {8, ErrorOutOfMemory, ForAnyStep},        // ERROR_NOT_ENOUGH_MEMORY
    {12, ErrorPathFileAccess, ForAnyStep},    // ERROR_INVALID_ACCESS
    {14, ErrorOutOfMemory, ForAnyStep},       // ERROR_OUTOFMEMORY
    {32, ErrorPermissionDenied, ForAnyStep},  // ERROR_SHARING_VIOLATION: held open elsewhere
    {33, ErrorPermissionDenied, ForAnyStep},  // ERROR_LOCK_VIOLATION
    {82, ErrorTooManyFiles, ForAnyStep},      // ERROR_CANNOT_MAKE: no room for a directory entry
    {123, ErrorBadFileName, ForAnyStep},      // ERROR_INVALID_NAME
    {161, ErrorBadFileName, ForAnyStep},      // ERROR_BAD_PATHNAME
    {206, ErrorBadFileName, ForAnyStep},      // ERROR_FILENAME_EXCED_RANGE
    {267, ErrorPathNotFound, ForAnyStep},     // ERROR_DIRECTORY: a file where a directory should be
    {AnyCode, ErrorTooManyFiles, ForMaking},
    {AnyCode, ErrorDeviceIo, ForWriting},
};

}  // namespace

// A code beyond an int is in no rule: it counts as any code.
int Win32FileError(unsigned long error, FileStep step) {
  return FileErrorOf(Rules, error > 0x7FFFFFFF ? 0 : static_cast<int>(error), step);
}
