// The fatal error report and the break report: the only early ends of a run.
#pragma once
#include <cstddef>

#include "platform/error_numbers.h"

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
