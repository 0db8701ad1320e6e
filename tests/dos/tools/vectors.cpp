// VECTORS: appends to the file named by its argument one line with the interrupt vectors 00h,
// 1Bh, 23h and 24h and DOS's break checking as seen now, in the form
// "00=SSSS:OOOO 1B=... 23=... 24=... BREAK=ON" (or OFF) and CR LF, so that a batch can compare
// them before and after a program ran.
#include "far_memory.h"
#include "gate.h"
#include "tool_io.h"

int main() {
  char name[128];
  if (ToolArguments(name, sizeof name) == 0) return 1;
  static const uint8_t Vectors[4] = {0x00, 0x1B, 0x23, 0x24};
  char line[80];
  size_t n = 0;
  for (uint8_t vector : Vectors) {
    n += HexText(vector, 2, line + n);
    line[n++] = '=';
    n += HexText(PeekWord(0, vector * 4 + 2), 4, line + n);
    line[n++] = ':';
    n += HexText(PeekWord(0, vector * 4), 4, line + n);
    line[n++] = ' ';
  }
  DosRegs regs{};
  regs.eax = 0x3300;
  CallInterrupt(0x21, regs);
  for (const char* c = (regs.edx & 0xFF) != 0 ? "BREAK=ON\r\n" : "BREAK=OFF\r\n"; *c != 0; ++c)
    line[n++] = *c;
  return AppendToFile(name, line, static_cast<uint16_t>(n)) ? 0 : 1;
}
