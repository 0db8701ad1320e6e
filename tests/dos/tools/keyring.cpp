// KEYRING: runs a program with the BIOS keyboard buffer's four words set to chosen values, as a
// damaged BIOS data area might leave them, for the program's walk of that buffer. Usage:
// KEYRING head tail start end PROGRAM, the words (40:1A, 40:1C, 40:80, 40:82) in hexadecimal
// and PROGRAM the path with its extension. It sets them with interrupts off, runs PROGRAM with
// an empty command tail, writes the four words as PROGRAM left them to standard output
// ("001E 0021 001E 003E"), puts back the ones it found, and ends with PROGRAM's exit code (254 when
// DOS would not run it). Exit code 255 for arguments it cannot read.
#include "far_memory.h"
#include "handles.h"
#include "tool_io.h"

namespace {

constexpr uint16_t BiosData = 0x40;
constexpr uint16_t Words[4] = {0x1A, 0x1C, 0x80, 0x82};

// One hexadecimal word from `text` at `at`, which moves past it and one blank.
bool Hex(const char* text, size_t& at, uint16_t& value) {
  size_t start = at;
  unsigned number = 0;
  for (;; ++at) {
    char c = static_cast<char>(text[at] | 0x20);
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) break;
    number = number * 16 + static_cast<unsigned>(digit);
  }
  value = static_cast<uint16_t>(number);
  if (text[at] != ' ' || at == start || at - start > 4) return false;
  ++at;
  return true;
}

void SetWords(const uint16_t* values) {
  asm volatile("cli" ::: "memory");
  for (int i = 0; i < 4; ++i) PokeWord(BiosData, Words[i], values[i]);
  asm volatile("sti" ::: "memory");
}

void ReportWords() {
  char line[24];
  size_t n = 0;
  for (int i = 0; i < 4; ++i) {
    n += HexText(PeekWord(BiosData, Words[i]), 4, line + n);
    line[n++] = i < 3 ? ' ' : '\r';
  }
  line[n++] = '\n';
  WriteHandle(1, line, static_cast<uint16_t>(n));
}

}  // namespace

int main() {
  char text[128];
  ToolArguments(text, sizeof text);
  size_t at = 0;
  uint16_t chosen[4], found[4];
  for (int i = 0; i < 4; ++i)
    if (!Hex(text, at, chosen[i])) return 255;
  if (text[at] == 0 || !ResizeOwnBlock(0x1000)) return 255;
  for (int i = 0; i < 4; ++i) found[i] = PeekWord(BiosData, Words[i]);
  SetWords(chosen);
  int code = RunProgram(text + at);
  ReportWords();
  SetWords(found);
  return code < 0 ? 254 : code;
}
