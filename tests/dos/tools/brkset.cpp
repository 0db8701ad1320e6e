// BRKSET: sets DOS's break checking (int 21h AX=3301h) to ON or OFF, as the shell's BREAK command
// does where the shell has one (DOSBox 0.74's has none). Usage: BRKSET ON|OFF; exit code 1 for
// anything else.
#include "gate.h"
#include "tool_io.h"

int main() {
  char word[8];
  size_t length = ToolArguments(word, sizeof word);
  bool on = length == 2 && (word[0] | 0x20) == 'o' && (word[1] | 0x20) == 'n';
  bool off = length == 3 && (word[0] | 0x20) == 'o' && (word[1] | 0x20) == 'f' &&
             (word[2] | 0x20) == 'f';
  if (!on && !off) return 1;
  DosRegs regs{};
  regs.eax = 0x3301;
  regs.edx = on ? 1 : 0;
  CallInterrupt(0x21, regs);
  return 0;
}
