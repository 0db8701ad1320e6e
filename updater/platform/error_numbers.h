// The error numbers that a failing service gives and the fatal report names: the core and every
// platform use them.
#pragma once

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
