// APPSTATE: appends to the file named by its argument one line with the state of a resident
// APPEND, "APPEND=HHHH" (its state word, int 2Fh AX=B706h: bit 0 on, bit 13 /PATH:ON, bit 14 /E,
// bit 15 /X:ON) or "APPEND none" (int 2Fh AX=B700h says it is not there), and CR LF, so that a
// batch can compare it before and after a program ran.
#include "gate.h"
#include "tool_io.h"

namespace {

DosRegs Multiplex(uint16_t ax) {
  DosRegs regs{};
  regs.eax = ax;
  CallInterrupt(0x2F, regs);
  return regs;
}

}  // namespace

int main() {
  char name[128];
  if (ToolArguments(name, sizeof name) == 0) return 1;
  char line[16] = "APPEND none\r\n";
  size_t length = 13;
  if (static_cast<uint8_t>(Multiplex(0xB700).eax) == 0xFF) {
    line[6] = '=';
    length = 7 + HexText(static_cast<uint16_t>(Multiplex(0xB706).ebx), 4, line + 7);
    line[length++] = '\r';
    line[length++] = '\n';
  }
  return AppendToFile(name, line, static_cast<uint16_t>(length)) ? 0 : 1;
}
