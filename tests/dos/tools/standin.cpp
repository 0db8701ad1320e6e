// STANDIN: a stand-in for an outside program, copied under that program's name (DORVAN.COM,
// TIRKA.COM, ...). Each run appends one line to STANDIN.LOG in the current directory: its own
// name, then its command tail exactly as DOS passed it (leading blank included), then CR LF.
// Its exit code is the first number in NAME.COD (DORVAN.COD for DORVAN), which it then removes
// from that file, so that a file "5 3 99" scripts three runs; 0 when the file is missing or
// holds no more numbers.
#include "start.h"
#include "tool_io.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Takes the first number from the code file and writes the rest back.
unsigned NextCode(const char* code_file) {
  static char codes[1024];
  int length = ReadWholeFile(code_file, codes, sizeof codes);
  if (length <= 0) return 0;
  int at = 0;
  while (at < length && !IsDigit(codes[at])) ++at;
  unsigned code = 0;
  for (; at < length && IsDigit(codes[at]); ++at) code = code * 10 + (codes[at] - '0');
  WriteWholeFile(code_file, codes + at, static_cast<uint16_t>(length - at));
  return code;
}

size_t Append(char* to, size_t at, const char* text) {
  while (*text != 0) to[at++] = *text++;
  to[at] = 0;
  return at;
}

}  // namespace

int main() {
  char name[64];
  ToolName(name, sizeof name);
  // The log line: the name and the raw tail.
  static char line[256];
  size_t n = Append(line, 0, name);
  for (uint8_t i = 0; i < PspCommandTail[0]; ++i)
    line[n++] = static_cast<char>(PspCommandTail[1 + i]);
  n = Append(line, n, "\r\n");
  AppendToFile("STANDIN.LOG", line, static_cast<uint16_t>(n));
  char code_file[80];
  Append(code_file, Append(code_file, 0, name), ".COD");
  return static_cast<int>(NextCode(code_file) & 0xFF);
}
