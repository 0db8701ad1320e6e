// The screen in the console window, at the window's size: our own cursor, every row but the
// last scrolling and the last kept, light grey on black.
#include "screen.h"

#include <windows.h>

#include "console_lock.h"
#include "platform/console.h"

namespace {

constexpr WORD LightGrey = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
constexpr int RunMax = 128;

struct Screen {
  HANDLE output;
  COORD origin;  // the window's top left cell in the screen buffer
  int width;
  int height;
  ScreenPos cursor;
  unsigned scrolls;
  bool wrapped;  // the last glyph filled the last column and moved the cursor on
  // Characters not yet written: a run on the cursor's row that ends at the cursor.
  char run[RunMax];
  int run_length;
};

Screen screen{nullptr, {0, 0}, 80, 25, {1, 1}, 0, false, {}, 0};

COORD CellOf(ScreenPos pos) {
  return COORD{static_cast<SHORT>(screen.origin.X + pos.col - 1),
               static_cast<SHORT>(screen.origin.Y + pos.row - 1)};
}

void WriteRun() {
  if (screen.run_length == 0) return;
  ScreenPos start{screen.cursor.row, screen.cursor.col - screen.run_length};
  DWORD done;
  WriteConsoleOutputCharacterA(screen.output, screen.run, screen.run_length, CellOf(start), &done);
  FillConsoleOutputAttribute(screen.output, LightGrey, screen.run_length, CellOf(start), &done);
  screen.run_length = 0;
}

// Up one row within rows 1 to 24, the new row blank in light grey.
void ScrollUp() {
  int last = screen.height - 1;
  SMALL_RECT region{screen.origin.X, screen.origin.Y,
                    static_cast<SHORT>(screen.origin.X + screen.width - 1),
                    static_cast<SHORT>(screen.origin.Y + last - 1)};
  CHAR_INFO blank;
  blank.Char.AsciiChar = ' ';
  blank.Attributes = LightGrey;
  SMALL_RECT moved = region;
  moved.Top = static_cast<SHORT>(moved.Top + 1);
  ScrollConsoleScreenBufferA(screen.output, &moved, &region, screen.origin, &blank);
  ++screen.scrolls;
}

void LineFeed() {
  WriteRun();
  if (screen.cursor.row >= screen.height - 1)
    ScrollUp();
  else
    ++screen.cursor.row;
}

void Show(char c) {
  if (screen.run_length == RunMax) WriteRun();
  screen.run[screen.run_length++] = c;
  screen.wrapped = ++screen.cursor.col > screen.width;
  if (!screen.wrapped) return;
  WriteRun();
  screen.cursor.col = 1;
  LineFeed();
}

}  // namespace

void ScreenStart() {
  screen.output = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(screen.output, &info) == 0) return;
  screen.origin = COORD{info.srWindow.Left, info.srWindow.Top};
  int columns = info.srWindow.Right - info.srWindow.Left + 1;
  int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  screen.width = columns < 1 ? 1 : columns;
  screen.height = rows < 2 ? 2 : rows;
  int row = info.dwCursorPosition.Y - screen.origin.Y + 1;
  int col = info.dwCursorPosition.X - screen.origin.X + 1;
  screen.cursor = ScreenPos{row < 1 ? 1 : row > screen.height ? screen.height : row,
                            col < 1 ? 1 : col > screen.width ? screen.width : col};
}

void ScreenFlush() {
  if (screen.output == nullptr) return;  // standard output is redirected
  LockConsole();
  WriteRun();
  SetConsoleCursorPosition(screen.output, CellOf(screen.cursor));
  UnlockConsole();
}

void ScreenFinish() { ScreenFlush(); }

int ScreenWidth() { return screen.width; }

int ScreenHeight() { return screen.height; }

void ScreenClear() {
  LockConsole();
  screen.run_length = 0;
  DWORD done;
  for (int row = 1; row <= screen.height; ++row) {
    COORD start = CellOf(ScreenPos{row, 1});
    FillConsoleOutputCharacterA(screen.output, ' ', screen.width, start, &done);
    FillConsoleOutputAttribute(screen.output, LightGrey, screen.width, start, &done);
  }
  screen.cursor = ScreenPos{1, 1};
  screen.wrapped = false;
  ScreenFlush();
  UnlockConsole();
}

void ScreenPut(char c) {
  LockConsole();
  if (c == '\r') {
    WriteRun();
    screen.cursor.col = 1;
  } else if (c == '\n') {
    // The line end of a line that filled its row: the wrap has moved the cursor already.
    if (!screen.wrapped) LineFeed();
    screen.wrapped = false;
  } else if (c == '\a') {
    // Processed output beeps for BEL and leaves the console's cursor where it is.
    WriteRun();
    DWORD done;
    WriteConsoleA(screen.output, "\a", 1, &done, nullptr);
  } else {
    Show(c);
  }
  UnlockConsole();
}

void ScreenBlank(ScreenPos from, int count) {
  LockConsole();
  WriteRun();
  DWORD done;
  FillConsoleOutputCharacterA(screen.output, ' ', count, CellOf(from), &done);
  FillConsoleOutputAttribute(screen.output, LightGrey, count, CellOf(from), &done);
  UnlockConsole();
}

ScreenPos ScreenCursor() { return screen.cursor; }

void ScreenSetCursor(ScreenPos pos) {
  LockConsole();
  WriteRun();
  if (pos.row < 1) pos.row = 1;
  if (pos.row > screen.height) pos.row = screen.height;
  if (pos.col < 1) pos.col = 1;
  if (pos.col > screen.width) pos.col = screen.width;
  if (pos.row != screen.cursor.row || pos.col != screen.cursor.col) screen.wrapped = false;
  screen.cursor = pos;
  ScreenFlush();
  UnlockConsole();
}

unsigned ScreenScrolls() { return screen.scrolls; }

void ScreenShowCursor(bool shown) {
  LockConsole();
  CONSOLE_CURSOR_INFO info;
  if (GetConsoleCursorInfo(screen.output, &info) != 0) {
    info.bVisible = shown;
    SetConsoleCursorInfo(screen.output, &info);
  }
  UnlockConsole();
}
