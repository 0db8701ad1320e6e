// QUITNO for Windows: the command line from GetCommandLine, split here by the DOS rules rather
// than by the C runtime's.
#include <windows.h>

#include "parse_exit_value.h"
#include "split_command_tail.h"

namespace {

// The program's name ends at the first blank or tab, or at the closing quote of a quoted name,
// as Windows itself reads it.
const char* TailOf(const char* line) {
  if (*line == '"') {
    ++line;
    while (*line != 0 && *line != '"') ++line;
    return *line == '"' ? line + 1 : line;
  }
  while (*line != 0 && *line != ' ' && *line != '\t') ++line;
  return line;
}

// A DOS command tail holds at most 126 characters and the CR that closes it; a longer Windows
// command line counts as far as a DOS program would see it.
constexpr size_t DosTailMax = 126;

uint16_t SplitTail(const char* tail, ArgumentList& arguments) {
  char closed[DosTailMax + 1];
  size_t length = 0;
  while (tail[length] != 0 && length < DosTailMax) {
    closed[length] = tail[length];
    ++length;
  }
  closed[length++] = '\r';
  SplitCommandTail(closed, length, arguments);
  return arguments.count;
}

// The one message; a failed write (a closed pipe, a full disk) changes nothing.
void WriteErrorInInput() {
  static const char kMessage[] = "Error in input\r\n";
  DWORD written;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), kMessage, sizeof kMessage - 1, &written, nullptr);
}

}  // namespace

int main() {
  ArgumentList arguments;
  uint16_t count = SplitTail(TailOf(GetCommandLineA()), arguments);
  // None: 0. Exactly one: its value modulo 256. Two or more are not parsed at all.
  UINT code = count == 1 ? ExitCodeOf(ParseExitValue(ArgumentAt(arguments, 0))) : 0;
  if (count >= 2) WriteErrorInInput();
  ExitProcess(code);
}
