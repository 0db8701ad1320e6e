// The screen through BIOS video: our own cursor, rows 1 to 24 scrolling, row 25 kept.
#include "screen.h"

#include <cstdint>

#include "far_memory.h"
#include "platform/console.h"
#include "dos_call.h"

namespace {

constexpr int Columns = 80;
constexpr int ScrollRows = 24;
constexpr uint8_t LightGrey = 0x07;

ScreenPos cursor{1, 1};
unsigned scrolls;

uint8_t ActivePage() { return PeekByte(0x40, 0x62); }

DosRegs VideoCall(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  DosRegs regs = NearRegs();
  regs.eax = ax;
  regs.ebx = bx;
  regs.ecx = cx;
  regs.edx = dx;
  CallInterrupt(0x10, regs);
  return regs;
}

void ShowCursor() {
  uint16_t place = static_cast<uint16_t>((cursor.row - 1) << 8 | (cursor.col - 1));
  VideoCall(0x0200, static_cast<uint16_t>(ActivePage() << 8), 0, place);
}

// Up one row within rows 1 to 24 (BIOS rows 0 to 23), new row blank in light grey.
void ScrollUp() {
  VideoCall(0x0601, LightGrey << 8, 0x0000, (ScrollRows - 1) << 8 | (Columns - 1));
  ++scrolls;
}

void LineFeed() {
  if (cursor.row >= ScrollRows) {
    ScrollUp();
    cursor.row = ScrollRows;
  } else {
    ++cursor.row;
  }
}

// The character in light grey at the cursor (the hardware cursor stands there).
void Show(char c) {
  VideoCall(0x0900 | static_cast<uint8_t>(c), static_cast<uint16_t>(ActivePage() << 8 | LightGrey),
            1);
  if (++cursor.col > Columns) {
    cursor.col = 1;
    LineFeed();
  }
}

}  // namespace

void ScreenStart() {
  DosRegs regs = VideoCall(0x0300, static_cast<uint16_t>(ActivePage() << 8));
  cursor = ScreenPos{static_cast<uint8_t>(regs.edx >> 8) + 1, static_cast<uint8_t>(regs.edx) + 1};
  if (cursor.row > 25) cursor.row = 25;
  if (cursor.col > Columns) cursor.col = Columns;
}

int ScreenWidth() { return Columns; }

int ScreenHeight() { return ScrollRows + 1; }

void ScreenClear() {
  VideoCall(0x0600, LightGrey << 8, 0x0000, 24 << 8 | (Columns - 1));
  cursor = ScreenPos{1, 1};
  ShowCursor();
}

void ScreenPut(char c) {
  switch (c) {
    case '\r':
      cursor.col = 1;
      break;
    case '\n':
      LineFeed();
      break;
    case '\a':
      // The teletype beeps for BEL and leaves the cursor where it is.
      VideoCall(0x0E07, static_cast<uint16_t>(ActivePage() << 8));
      return;
    default:
      Show(c);
      break;
  }
  ShowCursor();
}

ScreenPos ScreenCursor() { return cursor; }

void ScreenSetCursor(ScreenPos pos) {
  cursor = pos;
  ShowCursor();
}

unsigned ScreenScrolls() { return scrolls; }
