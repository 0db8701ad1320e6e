// DOS error codes mapped to the fatal report's numbers, per file step.
#include "dos_errors.h"

#include "platform/error_numbers.h"
#include "platform/files.h"

namespace {

struct ErrorMapping {
  int dos_error;
  int number;
};

// Device errors, whichever step meets them: the critical errors and the drive refusals.
const ErrorMapping DeviceErrors[] = {
    {15, ErrorDeviceUnavailable},                                // invalid drive
    {19, ErrorPermissionDenied},                                 // write-protected
    {20, ErrorDeviceUnavailable},                                // unknown unit
    {21, ErrorDiskNotReady},                                     // not ready
    {22, ErrorDeviceIo},  // unknown command: a known drive whose command failed
    {23, ErrorDeviceIo},                                         // CRC error
    {24, ErrorDeviceIo},                                         // bad request length
    {25, ErrorDeviceIo},                                         // seek error
    {26, ErrorDiskMedia},                                        // unknown medium
    {27, ErrorDeviceIo},                                         // sector not found
    {28, ErrorDeviceIo},                                         // out of paper
    {29, ErrorDeviceFault},                                      // write fault
    {30, ErrorDeviceIo},                                         // read fault
    {31, ErrorDeviceIo},                                         // general failure
    {34, ErrorDeviceIo},                                         // invalid disk change
    {83, ErrorDeviceIo},  // failed through the critical-error handler
};

// Refusals of opening, creating and writing that are not device errors.
const ErrorMapping RefusalErrors[] = {
    {3, ErrorPathNotFound},      {4, ErrorTooManyFiles},  // no handle left
    {5, ErrorPathFileAccess},     // read-only, a directory, or a full root directory
    {6, ErrorDeviceIo},           // invalid handle
    {12, ErrorPathFileAccess},    // invalid access mode
    {32, ErrorPermissionDenied},  // sharing violation: held open by another program
    {33, ErrorPermissionDenied},  // lock violation
    {82, ErrorTooManyFiles},      // no room for a directory entry
};

int Lookup(const ErrorMapping* table, int count, int dos_error) {
  for (int i = 0; i < count; ++i)
    if (table[i].dos_error == dos_error) return table[i].number;
  return 0;
}

template <int N>
int Lookup(const ErrorMapping (&table)[N], int dos_error) {
  return Lookup(table, N, dos_error);
}

}  // namespace

int FileErrorNumber(int dos_error, FileStep step) {
  if (int device = Lookup(DeviceErrors, dos_error)) return device;
  // The search refuses with "no such file" for everything else.
  if (step == StepFind) return FileAbsent;
  if (dos_error == 2) {
    if (step == StepOpen) return FileAbsent;
    if (step == StepCreate) return ErrorFileNotFound;
  }
  if (int refusal = Lookup(RefusalErrors, dos_error)) return refusal;
  return step == StepOpen || step == StepCreate ? ErrorTooManyFiles : ErrorDeviceIo;
}
