// VIDMODE: sets a text mode through the video BIOS, for runs on screens other than 80x25.
// Usage: VIDMODE mode [8X8], the mode in hexadecimal: below 100h a BIOS mode (int 10h AH=00h:
// 01 is 40x25, 03 is 80x25, 55 is an S3 BIOS's 132x25), from 100h on a VESA mode (int 10h
// AX=4F02h); 8X8 then loads the 8x8 font (int 10h AX=1112h), which gives an EGA 43 rows and a
// VGA 50. Writes the columns and rows that the BIOS then reports ("40x25") to standard output. Exit
// code 1 when the BIOS refused a VESA mode, 255 for arguments it cannot read.
#include "far_memory.h"
#include "gate.h"
#include "handles.h"
#include "tool_io.h"

namespace {

bool Hex(const char* text, unsigned& value) {
  value = 0;
  if (*text == 0) return false;
  for (; *text != 0; ++text) {
    char c = static_cast<char>(*text | 0x20);
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return true;
}

DosRegs Video(uint16_t ax, uint16_t bx) {
  DosRegs regs{};
  regs.eax = ax;
  regs.ebx = bx;
  regs.ds = regs.es = DataSegment();
  CallInterrupt(0x10, regs);
  return regs;
}

// "COLSxROWS": the columns at 40:4Ah, the rows less one at 40:84h (0 on an older BIOS: 25).
void ReportSize() {
  char text[16];
  unsigned rows = PeekByte(0x40, 0x84) == 0 ? 25 : PeekByte(0x40, 0x84) + 1u;
  size_t n = DecimalText(PeekByte(0x40, 0x4A), text);
  text[n++] = 'x';
  n += DecimalText(rows, text + n);
  text[n++] = '\r';
  text[n++] = '\n';
  WriteHandle(1, text, static_cast<uint16_t>(n));
}

}  // namespace

int main() {
  char arguments[32];
  size_t length = ToolArguments(arguments, sizeof arguments);
  size_t rest = SplitFirstWord(arguments, length);
  unsigned mode;
  if (!Hex(arguments, mode)) return 255;
  bool small_font = rest != 0 && (arguments[rest] | 0x20) == '8';
  if (mode >= 0x100) {
    if (static_cast<uint16_t>(Video(0x4F02, static_cast<uint16_t>(mode)).eax) != 0x004F) return 1;
  } else {
    Video(static_cast<uint16_t>(mode), 0);
  }
  if (small_font) Video(0x1112, 0);
  ReportSize();
  return 0;
}
