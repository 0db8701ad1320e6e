// SCRDUMP: writes the text screen to the file named by its argument: the character and
// attribute pairs of page 0 (B800:0000, B000:0000 on a monochrome adapter), row by row, at the
// size the BIOS reports (the columns at 40:4Ah, the rows less one at 40:84h, 25 where that is
// 0), then the cursor's row and column (from 0) and the columns and rows: 80x25 gives 4004
// bytes. Exit code 1 when the file could not be written. It copies through a small buffer of
// its own, so it runs in little memory, and no disk transfer is asked to read video memory
// (MS-DOS 4.00 hands a write of whole sectors to the disk's DMA, which cannot reach it).
#include "far_memory.h"
#include "gate.h"
#include "tool_io.h"

namespace {

constexpr uint16_t Chunk = 256;

bool Dos(DosRegs& regs) {
  CallInterrupt(0x21, regs);
  return (regs.flags & 1) == 0;
}

bool Write(uint16_t handle, const uint8_t* bytes, uint16_t count) {
  DosRegs regs{0x4000,
               handle,
               count,
               static_cast<uint16_t>(reinterpret_cast<uintptr_t>(bytes)),
               0,
               0,
               DataSegment(),
               DataSegment(),
               0};
  return Dos(regs) && regs.eax == count;
}

bool WriteScreen(uint16_t handle, uint16_t memory, uint16_t size) {
  uint8_t chunk[Chunk];
  for (uint16_t at = 0; at < size; at = static_cast<uint16_t>(at + Chunk)) {
    uint16_t count = size - at < Chunk ? static_cast<uint16_t>(size - at) : Chunk;
    for (uint16_t i = 0; i < count; ++i) chunk[i] = PeekByte(memory, static_cast<uint16_t>(at + i));
    if (!Write(handle, chunk, count)) return false;
  }
  return true;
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
  uint8_t columns = PeekByte(0x40, 0x4A);
  uint8_t rows = PeekByte(0x40, 0x84) == 0 ? 25 : static_cast<uint8_t>(PeekByte(0x40, 0x84) + 1);
  uint8_t tail[4] = {PeekByte(0x40, 0x51), PeekByte(0x40, 0x50), columns, rows};
  uint16_t memory = PeekWord(0x40, 0x63) == 0x3B4 ? 0xB000 : 0xB800;
  bool written = WriteScreen(handle, memory, static_cast<uint16_t>(columns * rows * 2)) &&
                 Write(handle, tail, 4);
  DosRegs close{0x3E00, handle, 0, 0, 0, 0, DataSegment(), DataSegment(), 0};
  Dos(close);
  return written ? 0 : 1;
}
