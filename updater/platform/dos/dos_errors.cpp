// DOS error codes mapped to the fatal report's numbers, per file step.
#include "dos_errors.h"

#include "platform/error_numbers.h"
#include "platform/files.h"

namespace {

const FileErrorRule Rules[] = {
    // Device errors, whichever step meets them: the critical errors and the drive refusals.
    {15, ErrorDeviceUnavailable, ForAnyStep},  // invalid drive
    {19, ErrorPermissionDenied, ForAnyStep},   // write-protected
    {20, ErrorDeviceUnavailable, ForAnyStep},  // unknown unit
    {21, ErrorDiskNotReady, ForAnyStep},       // not ready
    {22, ErrorDeviceIo, ForAnyStep},     // unknown command: a known drive whose command failed
    {23, ErrorDeviceIo, ForAnyStep},     // CRC error
    {24, ErrorDeviceIo, ForAnyStep},     // bad request length
    {25, ErrorDeviceIo, ForAnyStep},     // seek error
    {26, ErrorDiskMedia, ForAnyStep},    // unknown medium
    {27, ErrorDeviceIo, ForAnyStep},     // sector not found
    {28, ErrorDeviceIo, ForAnyStep},     // out of paper
    {29, ErrorDeviceFault, ForAnyStep},  // write fault
    {30, ErrorDeviceIo, ForAnyStep},     // read fault
    {31, ErrorDeviceIo, ForAnyStep},     // general failure
    {34, ErrorDeviceIo, ForAnyStep},     // invalid disk change
    {83, ErrorDeviceIo, ForAnyStep},     // failed through the critical-error handler
    // The search refuses with "no such file" for everything else.
    {AnyCode, FileAbsent, ForFind},
    {2, FileAbsent, ForOpen},
    {2, ErrorFileNotFound, ForCreate},
    // Refusals of opening, creating and writing that are not device errors.
    {3, ErrorPathNotFound, ForAnyStep},
    {4, ErrorTooManyFiles, ForAnyStep},       // no handle left
    {5, ErrorPathFileAccess, ForAnyStep},     // read-only, a directory, or a full root directory
    {6, ErrorDeviceIo, ForAnyStep},           // invalid handle
    {12, ErrorPathFileAccess, ForAnyStep},    // invalid access mode
    {32, ErrorPermissionDenied, ForAnyStep},  // sharing violation: held open by another program
    {33, ErrorPermissionDenied, ForAnyStep},  // lock violation
    {82, ErrorTooManyFiles, ForAnyStep},      // no room for a directory entry
    {AnyCode, ErrorTooManyFiles, ForMaking},
    {AnyCode, ErrorDeviceIo, ForWriting},
};

}  // namespace

int FileErrorNumber(int dos_error, FileStep step) { return FileErrorOf(Rules, dos_error, step); }
