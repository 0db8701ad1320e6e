// SCRDUMP: writes the text screen to the file named by its argument: the 2000 character and
// attribute pairs of B800:0000 (4000 bytes, row by row), then the cursor's row and column
// (from 0) of page 0 from the BIOS data area: 4002 bytes in all. Exit code 1 when the file
// could not be written.
#include "far_memory.h"
#include "tool_io.h"

int main() {
  char name[128];
  if (ToolArguments(name, sizeof name) == 0) return 1;
  static uint8_t screen[4002];
  for (uint16_t i = 0; i < 4000; ++i) screen[i] = PeekByte(0xB800, i);
  screen[4000] = PeekByte(0x40, 0x51);
  screen[4001] = PeekByte(0x40, 0x50);
  return WriteWholeFile(name, screen, sizeof screen) ? 0 : 1;
}
