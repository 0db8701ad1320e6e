// The fatal error report, the break report and the closing that both share.
#include "fatal_report.h"

#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"
#include "standard_output.h"
#include "text.h"

namespace {

// Ends the run with a message, by one of two ways that meet in EndAfterReport. RaiseFatalError
// turns an error number and a code address into a report line and exits with 255; ReportBreak
// writes its short notice and exits with 0. The shared closing closes the files, waits for a key
// if a user is at the console, and ends the process.
struct ErrorRow {
  int error;
  const char* message;
};

const ErrorRow ErrorMessageTable[] = {
    {ErrorIllegalFunctionCall, "Illegal function call"},
    {ErrorOutOfMemory, "Out of memory"},
    {ErrorOutOfStringSpace, "Out of string space"},
    {ErrorDeviceFault, "Device fault"},
    {ErrorFileNotFound, "File not found"},
    {ErrorDeviceIo, "Device I/O error"},
    {ErrorDiskFull, "Disk full"},
    {ErrorInputPastEnd, "Input past end of file"},
    {ErrorBadFileName, "Bad file name"},
    {ErrorTooManyFiles, "Too many files"},
    {ErrorDeviceUnavailable, "Device unavailable"},
    {ErrorPermissionDenied, "Permission denied"},
    {ErrorDiskNotReady, "Disk not ready"},
    {ErrorDiskMedia, "Disk-media error"},
    {ErrorPathFileAccess, "Path/File access error"},
    {ErrorPathNotFound, "Path not found"},
};

size_t AppendString(char* out, size_t at, const char* text) {
  while (*text != 0) out[at++] = *text++;
  return at;
}

size_t AppendHex4(char* out, size_t at, unsigned value) {
  for (int shift = 12; shift >= 0; shift -= 4)
    out[at++] = "0123456789ABCDEF"[(value >> shift) & 15];
  return at;
}

// The reports write below the console operations, which end the run through them. A report
// that cannot be written is a fatal error of its own, as any other output is.
void Say(Text text) { Require(WriteStandardOutput(text.data, text.length)); }

// The closing key prompt shows this long before its key wait starts, so that keys typed on
// into the report are thrown away: about a quarter of a second, however fast the machine.
constexpr unsigned ClosingPauseTicks = 5;

}  // namespace

const char* ErrorMessage(int error) {
  for (const ErrorRow& row : ErrorMessageTable)
    if (row.error == error) return row.message;
  return "Unprintable error";
}

size_t FormatReportLine(int error, unsigned block, unsigned offset, char* out) {
  size_t n = AppendString(out, 0, ErrorMessage(error));
  n = AppendString(out, n, " in ");
  n = AppendString(out, n, "module ");
  n = AppendString(out, n, "UPDATER ");
  n = AppendString(out, n, " at address ");
  n = AppendHex4(out, n, block);
  out[n++] = ':';
  return AppendHex4(out, n, offset);
}

void RaiseFatalError(int error, const void* where) {
  unsigned block = 0, offset = 0;
  CodeAddress(where, &block, &offset);
  char line[96];
  size_t length = FormatReportLine(error, block, offset, line);
  Say(LineBreak);
  Say(Text{line, length});
  Say(LineBreak);
  EndAfterReport(255);
}

// Zero means success; any other result is itself the error number to report.
NOINLINE void Require(int result) {
  if (result != 0) RaiseFatalError(result, CALLER);
}

void ReportBreak() {
  DiscardTypeAhead();
  Say(TextOf("*Break*"));
  EndAfterReport(0);
}

void EndAfterReport(int exit_code) {
  CloseAllFiles();
  if (StdinIsConsole() && StdoutIsConsole()) {
    // The cursor shows once keys count again, and not before the prompt does.
    ScreenShowCursor(false);
    Say(LineBreak);
    Say(TextOf("Hit any key to return to system"));
    WaitTicks(ClosingPauseTicks);
    DiscardTypeAhead();
    ScreenShowCursor(true);
    ReadKey();
    DiscardTypeAhead();
    Say(LineBreak);
  }
  EndProcess(exit_code);
}
