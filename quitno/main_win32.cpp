// QUITNO for Windows: the command line from GetCommandLineW, taken in the OEM code page and split
// here by the DOS rules rather than by the C runtime's.
#include <windows.h>

#include "parse_exit_value.h"
#include "split_command_tail.h"

namespace {

// The program's name runs to the first blank or tab outside quotes; a quote anywhere in it opens
// or closes a quoted run and is no part of it. So cmd and the C runtime read it, and so
// "C:\Door Tools"\QUITNO.EXE is one name. Backslashes escape nothing in a program's name.
const wchar_t* TailOf(const wchar_t* line) {
  bool quoted = false;
  for (; *line != 0; ++line) {
    if (*line == L'"')
      quoted = !quoted;
    else if (!quoted && (*line == L' ' || *line == L'\t'))
      break;
  }
  return line;
}

// A DOS command tail holds at most 126 characters and the CR that closes it; a longer Windows
// command line counts as far as a DOS program would see it.
constexpr size_t DosTailMax = 126;

// A surrogate pair is one character.
int UnitsOf(const wchar_t* unit) {
  return IS_HIGH_SURROGATE(unit[0]) && IS_LOW_SURROGATE(unit[1]) ? 2 : 1;
}

// One character in the OEM code page, as the bytes a DOS command tail would hold. A character that
// the code page lacks becomes "?", which is no digit, blank or quote: the ANSI command line would
// give a look-alike, "６２" as "62".
int OemBytesOf(const wchar_t* unit, char* out, int capacity) {
  // UTF-8 has every character, and takes neither the flag nor a stand-in.
  if (GetOEMCP() == CP_UTF8)
    return WideCharToMultiByte(CP_UTF8, 0, unit, UnitsOf(unit), out, capacity, nullptr, nullptr);
  return WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, unit, UnitsOf(unit), out, capacity,
                             "?", nullptr);
}

uint16_t SplitTail(const wchar_t* tail, ArgumentList& arguments) {
  char closed[DosTailMax + 1];
  size_t length = 0;
  for (; *tail != 0; tail += UnitsOf(tail)) {
    char bytes[8];
    int count = OemBytesOf(tail, bytes, sizeof bytes);
    if (count <= 0 || length + count > DosTailMax) break;
    for (int i = 0; i < count; ++i) closed[length++] = bytes[i];
  }
  closed[length++] = '\r';
  SplitCommandTail(closed, length, arguments);
  return arguments.count;
}

// The one message; a failed write (a closed pipe, a full disk) changes nothing.
void WriteErrorInInput() {
  static const char Message[] = "Error in input\r\n";
  DWORD written;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), Message, sizeof Message - 1, &written, nullptr);
}

}  // namespace

int main() {
  ArgumentList arguments;
  uint16_t count = SplitTail(TailOf(GetCommandLineW()), arguments);
  // None: 0. Exactly one: its value modulo 256. Two or more are not parsed at all.
  UINT code = count == 1 ? ExitCodeOf(ParseExitValue(ArgumentAt(arguments, 0))) : 0;
  if (count >= 2) WriteErrorInInput();
  ExitProcess(code);
}
