// SCRDUMP: writes the text screen to the file named by its argument: the character and
// attribute pairs of page 0 (B800:0000, B000:0000 on a monochrome adapter), row by row, at the
// size the BIOS reports (the columns at 40:4Ah, the rows less one at 40:84h, 25 where that is
// 0), then the cursor's row and column (from 0) and the columns and rows: 80x25 gives 4004
// bytes. Exit code 1 when the file could not be written. It copies straight from video
// memory, so it runs in little memory.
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
  // The screen from DS = video memory, then the cursor and size from the program's own segment.
  uint8_t columns = PeekByte(0x40, 0x4A);
  uint8_t rows = PeekByte(0x40, 0x84) == 0 ? 25 : static_cast<uint8_t>(PeekByte(0x40, 0x84) + 1);
  uint8_t tail_bytes[4] = {PeekByte(0x40, 0x51), PeekByte(0x40, 0x50), columns, rows};
  uint16_t memory = PeekWord(0x40, 0x63) == 0x3B4 ? 0xB000 : 0xB800;
  uint16_t size = static_cast<uint16_t>(columns * rows * 2);
  DosRegs screen{0x4000, handle, size, 0, 0, 0, memory, DataSegment(), 0};
  DosRegs tail{0x4000,
               handle,
               4,
               static_cast<uint16_t>(reinterpret_cast<uintptr_t>(tail_bytes)),
               0,
               0,
               DataSegment(),
               DataSegment(),
               0};
  bool written = Dos(screen) && screen.eax == size && Dos(tail) && tail.eax == 4;
  DosRegs close{0x3E00, handle, 0, 0, 0, 0, DataSegment(), DataSegment(), 0};
  Dos(close);
  return written ? 0 : 1;
}
