// The fatal error report and the break report: the only early ends of a run.
#pragma once
#include <cstddef>

enum ErrorNumber {
  ErrorIllegalFunctionCall = 5,
  ErrorOutOfMemory = 7,
  ErrorOutOfStringSpace = 14,
  ErrorDeviceFault = 25,
  ErrorFileNotFound = 53,
  ErrorDeviceIo = 57,
  ErrorDiskFull = 61,
  ErrorInputPastEnd = 62,
  ErrorBadFileName = 64,
  ErrorTooManyFiles = 67,
  ErrorDeviceUnavailable = 68,
  ErrorPermissionDenied = 70,
  ErrorDiskNotReady = 71,
  ErrorDiskMedia = 72,
  ErrorPathFileAccess = 75,
  ErrorPathNotFound = 76,
};

// A failing service names the statement that called it by that call's return address.
#define NOINLINE __attribute__((noinline))
#define CALLER __builtin_return_address(0)

const char* ErrorMessage(int error);

// Fills `out` (at least 80 bytes) with the report line without its line ends; returns its length.
size_t FormatReportLine(int error, unsigned block, unsigned offset, char* out);

[[noreturn]] void RaiseFatalError(int error, const void* where);
// Ends the run for a nonzero error number, naming the statement that called it.
void Require(int result);
[[noreturn]] void ReportBreak();
[[noreturn]] void EndAfterReport(int exit_code);
