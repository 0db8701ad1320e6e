// The error numbers of the fatal report for the error codes that DOS gives its file services.
#pragma once
#include "platform/shared/file_error_rules.h"

// A critical error that the handler answered "fail" counts as its extended code, 19 + its number.
constexpr int CriticalErrorBase = 19;

// `dos_error` is the extended error code (AX of the call on DOS 2). Gives a number of
// error_numbers.h, or FileAbsent where the step treats the refusal as "no such file".
int FileErrorNumber(int dos_error, FileStep step);
