// DOS handle output for the few texts the programs write outside the screen.
#include "handles.h"

#include "far_memory.h"
#include "gate.h"

uint16_t WriteHandle(uint16_t handle, const char* bytes, uint16_t count) {
  DosRegs regs{};
  regs.eax = 0x4000;
  regs.ebx = handle;
  regs.ecx = count;
  regs.edx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(bytes));
  regs.ds = DataSegment();
  CallInterrupt(0x21, regs);
  return (regs.flags & 1) != 0 ? 0 : static_cast<uint16_t>(regs.eax);
}
