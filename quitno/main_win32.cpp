// QUITNO for Windows: the command line from GetCommandLine, split here by the DOS rules rather
// than by the C runtime's.
#include <windows.h>

#include "parse_exit_value.h"
#include "split_command_tail.h"

namespace {

// The program's name runs to the first blank or tab outside quotes; a quote anywhere in it opens
// or closes a quoted run and is no part of it. So cmd and the C runtime read it, and so
// "C:\Door Tools"\QUITNO.EXE is one name. Backslashes escape nothing in a program's name.
const char* TailOf(const char* line) {
  bool quoted = false;
  for (; *line != 0; ++line) {
    if (*line == '"')
      quoted = !quoted;
    else if (!quoted && (*line == ' ' || *line == '\t'))
      break;
  }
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
