// SCRDUMP: writes the text screen to the file named by its argument: the 2000 character and
// attribute pairs of B800:0000 (4000 bytes, row by row), then the cursor's row and column
// (from 0) of page 0 from the BIOS data area: 4002 bytes in all. Exit code 1 when the file
// could not be written. It copies straight from video memory, so it runs in little memory.
#include "far_memory.h"
#include "gate.h"
#include "tool_io.h"

namespace {

bool Dos(DosRegs& regs) {
  CallInterrupt(0x21, regs);
  return (regs.flags & 1) == 0;
}

}  // namespace

int main() {
  char name[128];
  if (ToolArguments(name, sizeof name) == 0) return 1;
  DosRegs regs{};
  regs.eax = 0x3C00;
  regs.edx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name));
  regs.ds = regs.es = DataSegment();
  if (!Dos(regs)) return 1;
  uint16_t handle = static_cast<uint16_t>(regs.eax);
  // The screen from DS = B800h, then the cursor from the program's own segment.
  uint8_t cursor[2] = {PeekByte(0x40, 0x51), PeekByte(0x40, 0x50)};
  DosRegs screen{0x4000, handle, 4000, 0, 0, 0, 0xB800, DataSegment(), 0};
  DosRegs tail{0x4000,
               handle,
               2,
               static_cast<uint16_t>(reinterpret_cast<uintptr_t>(cursor)),
               0,
               0,
               DataSegment(),
               DataSegment(),
               0};
  bool written = Dos(screen) && screen.eax == 4000 && Dos(tail) && tail.eax == 2;
  DosRegs close{0x3E00, handle, 0, 0, 0, 0, DataSegment(), DataSegment(), 0};
  Dos(close);
  return written ? 0 : 1;
}
