// Terminate and stay resident.
#include "resident.h"

#include "gate.h"

// Hands DOS the exit code in AL; function 31h ends the program there.
void StayResident(uint8_t code, uint16_t paragraphs) {
  DosRegs regs{};
  regs.eax = 0x3100u | code;
  regs.edx = paragraphs;
  CallInterrupt(0x21, regs);
  __builtin_unreachable();
}
