// The screen through BIOS video at the size the BIOS reports: our own cursor, every row but the
// last scrolling, the last row kept.
#include "screen.h"

#include <cstdint>

#include "far_memory.h"
#include "platform/console.h"
#include "dos_call.h"

namespace {

constexpr uint8_t LightGrey = 0x07;

struct Screen {
  int width;
  int height;
  ScreenPos cursor;
  unsigned scrolls;
  bool wrapped;  // the last glyph filled the last column and moved the cursor on
  uint16_t shape;  // the cursor's scan lines as the program found them
  bool hidden;
};

Screen screen{80, 25, {1, 1}, 0, false, 0, false};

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

// The BIOS keeps the columns at 40:4Ah; the rows less one at 40:84h, which only an EGA or
// later BIOS sets: an older one (MDA, CGA) leaves 0 there and always has 25 rows.
void MeasureFromBios() {
  int columns = PeekByte(0x40, 0x4A);
  int last_row = PeekByte(0x40, 0x84);
  screen.width = columns >= 20 ? columns : 80;
  screen.height = last_row >= 11 ? last_row + 1 : 25;
}

void ShowCursor() {
  uint16_t place =
      static_cast<uint16_t>((screen.cursor.row - 1) << 8 | (screen.cursor.col - 1));
  VideoCall(0x0200, static_cast<uint16_t>(ActivePage() << 8), 0, place);
}

// The BIOS window from row 1 to `last_row`, across the whole width.
uint16_t WindowCorner(int last_row) {
  return static_cast<uint16_t>((last_row - 1) << 8 | (screen.width - 1));
}

// Up one row within the rows above the last, the new row blank in light grey.
void ScrollUp() {
  VideoCall(0x0601, LightGrey << 8, 0x0000, WindowCorner(screen.height - 1));
  ++screen.scrolls;
}

void LineFeed() {
  if (screen.cursor.row >= screen.height - 1) {
    ScrollUp();
    screen.cursor.row = screen.height - 1;
  } else {
    ++screen.cursor.row;
  }
}

// The character in light grey at the cursor (the hardware cursor stands there).
void Show(char c) {
  VideoCall(0x0900 | static_cast<uint8_t>(c), static_cast<uint16_t>(ActivePage() << 8 | LightGrey),
            1);
  screen.wrapped = ++screen.cursor.col > screen.width;
  if (screen.wrapped) {
    screen.cursor.col = 1;
    LineFeed();
  }
}

}  // namespace

void ScreenStart() {
  MeasureFromBios();
  DosRegs regs = VideoCall(0x0300, static_cast<uint16_t>(ActivePage() << 8));
  screen.shape = static_cast<uint16_t>(regs.ecx);
  int row = static_cast<uint8_t>(regs.edx >> 8) + 1, col = static_cast<uint8_t>(regs.edx) + 1;
  screen.cursor = ScreenPos{row > screen.height ? screen.height : row,
                            col > screen.width ? screen.width : col};
}

int ScreenWidth() { return screen.width; }

int ScreenHeight() { return screen.height; }

void ScreenClear() {
  VideoCall(0x0600, LightGrey << 8, 0x0000, WindowCorner(screen.height));
  screen.cursor = ScreenPos{1, 1};
  screen.wrapped = false;
  ShowCursor();
}

void ScreenPut(char c) {
  switch (c) {
    case '\r':
      screen.cursor.col = 1;
      break;
    case '\n':
      // The line end of a line that filled its row: the wrap has moved the cursor already.
      if (!screen.wrapped) LineFeed();
      screen.wrapped = false;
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

void ScreenBlank(ScreenPos from, int count) {
  uint16_t place = static_cast<uint16_t>((from.row - 1) << 8 | (from.col - 1));
  VideoCall(0x0200, static_cast<uint16_t>(ActivePage() << 8), 0, place);
  VideoCall(0x0920, static_cast<uint16_t>(ActivePage() << 8 | LightGrey),
            static_cast<uint16_t>(count));
  ShowCursor();
}

ScreenPos ScreenCursor() { return screen.cursor; }

void ScreenSetCursor(ScreenPos pos) {
  if (pos.row != screen.cursor.row || pos.col != screen.cursor.col) screen.wrapped = false;
  screen.cursor = pos;
  ShowCursor();
}

unsigned ScreenScrolls() { return screen.scrolls; }

// Bit 5 of the start line hides the cursor on every adapter; the shape found at the start
// comes back.
void ScreenShowCursor(bool shown) {
  if (shown == !screen.hidden) return;
  screen.hidden = !shown;
  VideoCall(0x0100, 0, shown ? screen.shape : 0x2000);
}
