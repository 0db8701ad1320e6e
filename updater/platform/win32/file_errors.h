// The error numbers of the fatal report for the GetLastError codes of the Windows file calls.
#pragma once
#include "platform/shared/file_error_rules.h"

// Gives a number of error_numbers.h, or FileAbsent where the step treats the refusal as "no such
// file". Pure, so that codes no test machine can produce are checked too.
int Win32FileError(unsigned long error, FileStep step);
