// The DOS text screen on a terminal, at the terminal's size: a model of its cells and cursor,
// drawn with VT100 sequences; and redirected standard output. Both are gathered and written at once.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "key_sequences.h"
#include "platform/console.h"
#include "terminal.h"

namespace {

constexpr size_t OutputSize = 4096;
// The most that the model holds; a larger terminal shows the screen in its top left corner.
constexpr int MaxRows = 100;
constexpr int MaxCols = 255;
constexpr int DefaultRows = 25;
constexpr int DefaultCols = 80;

struct Screen {
  int width;
  int height;
  ScreenPos cursor;
  unsigned scrolls;
  bool held;        // cleared by the program: the cells are what the screen shows
  bool region_set;  // the scroll region and colours of ScreenClear are in force
  bool wrapped;     // the last glyph filled the last column and moved the cursor on
  bool cursor_hidden;
  unsigned char cells[MaxRows][MaxCols];  // as DOS's video memory holds them
};

Screen screen{DefaultCols, DefaultRows, {1, 1}, 0, false, false, false, false, {}};

// Set by a continue and by a new terminal size: measure again and draw everything at the next
// Flush, from the main flow, never from the handler.
volatile sig_atomic_t screen_stale;

struct Output {
  char bytes[OutputSize];  // screen bytes and redirected output not yet written
  size_t used;
  bool lost;  // standard output is a pipe without a reader: what is written is lost, as on DOS
};
Output output;

// The buffer is emptied whether or not its bytes could be written. A pipe whose reader is gone
// stays so: later output is dropped without a write. While the terminal is lent to the shell the
// screen's bytes are dropped too: the cells keep them for the drawing after the continue.
void WriteGathered() {
  bool lent = screen.held && terminal.lent;
  if (output.used > 0 && !output.lost && !lent && !WriteAll(1, output.bytes, output.used))
    output.lost = errno == EPIPE;
  output.used = 0;
}

// Gathers bytes, writing what was gathered each time the buffer is full.
void Gather(const char* bytes, size_t count) {
  while (count > 0) {
    if (output.used == OutputSize) WriteGathered();
    size_t n = count < OutputSize - output.used ? count : OutputSize - output.used;
    std::memcpy(output.bytes + output.used, bytes, n);
    output.used += n;
    bytes += n;
    count -= n;
  }
}

void Gather(const char* text) { Gather(text, std::strlen(text)); }

void Gather(char c) { Gather(&c, 1); }

size_t PutNumber(char* out, int value) {
  char digits[12];
  size_t n = 0;
  do digits[n++] = static_cast<char>('0' + value % 10);
  while ((value /= 10) > 0);
  for (size_t i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  return n;
}

// ESC [ a ; b final
size_t PutSequence(char* out, int a, int b, char final) {
  size_t n = 0;
  out[n++] = 27;
  out[n++] = '[';
  n += PutNumber(out + n, a);
  out[n++] = ';';
  n += PutNumber(out + n, b);
  out[n++] = final;
  return n;
}

void EmitSequence(int a, int b, char final) {
  char sequence[32];
  Gather(sequence, PutSequence(sequence, a, b, final));
}

void BlankRows(int first, int count) {
  std::memset(screen.cells[first - 1], ' ', static_cast<size_t>(count) * MaxCols);
}

// Rows first to last (from 1) move up by `count`; the rows that come in below are blank.
void ScrollCells(int first, int last, int count) {
  int kept = last - first + 1 - count;
  if (kept > 0)
    std::memmove(screen.cells[first - 1], screen.cells[first - 1 + count],
                 static_cast<size_t>(kept) * MaxCols);
  BlankRows(kept > 0 ? last - count + 1 : first, kept > 0 ? count : last - first + 1);
}

void LineFeed() {
  Gather('\n');
  if (screen.cursor.row == screen.height - 1) {
    ++screen.scrolls;  // the terminal scrolls the region
    ScrollCells(1, screen.height - 1, 1);
  } else if (screen.cursor.row < screen.height) {
    ++screen.cursor.row;
  }
}

void EmitGlyph(unsigned char byte) {
  if (byte >= 32 && byte < 127)
    Gather(static_cast<char>(byte));
  else if (terminal.utf8 || byte == 0)
    Gather(Cp437Glyph(byte));
  else
    Gather('?');
}

void ShowGlyph(unsigned char byte) {
  EmitGlyph(byte);
  screen.cells[screen.cursor.row - 1][screen.cursor.col - 1] = byte;
  screen.wrapped = ++screen.cursor.col > screen.width;
  if (!screen.wrapped) return;
  // As on DOS the cursor moves on at once; the terminal must not keep a pending wrap of its own.
  Gather('\r');
  screen.cursor.col = 1;
  LineFeed();
}

// The screen is the terminal's size, whether or not TERM is set; a size that cannot be read
// leaves the screen as it is, and one that says nothing (no columns, or a row at most, as a pty
// that nobody sized says) is 80x25.
void Measure(int& width, int& height) {
  winsize size;
  if (ioctl(1, TIOCGWINSZ, &size) != 0) return;
  width = size.ws_col == 0 ? DefaultCols : size.ws_col < MaxCols ? size.ws_col : MaxCols;
  height = size.ws_row <= 1 ? DefaultRows : size.ws_row < MaxRows ? size.ws_row : MaxRows;
}

// A new size keeps the cursor's row on the screen: the rows above it scroll up as far as
// needed, and what lies past the new width or height is gone, as the terminal cut it.
void Resize(int width, int height) {
  int over = screen.cursor.row - (height - 1);
  if (over > 0) {
    ScrollCells(1, screen.height, over);
    screen.cursor.row -= over;
    screen.scrolls += static_cast<unsigned>(over);
  }
  for (int row = 0; row < MaxRows; ++row)
    std::memset(screen.cells[row] + width, ' ', static_cast<size_t>(MaxCols - width));
  if (height < MaxRows) BlankRows(height + 1, MaxRows - height);
  if (screen.cursor.col > width) screen.cursor.col = width;
  screen.width = width;
  screen.height = height;
}

void DrawRow(int row) {
  const unsigned char* cells = screen.cells[row - 1];
  int end = screen.width;
  while (end > 0 && cells[end - 1] == ' ') --end;
  if (end == 0) return;
  EmitSequence(row, 1, 'H');
  for (int col = 0; col < end; ++col) EmitGlyph(cells[col]);
}

// Everything from the cells, as ScreenClear left the terminal; what was gathered is in them.
void Redraw() {
  output.used = 0;
  Gather("\x1b[0;37;40m\x1b[2J");
  for (int row = 1; row <= screen.height; ++row) DrawRow(row);
  EmitSequence(1, screen.height - 1, 'r');
  EmitSequence(screen.cursor.row, screen.cursor.col, 'H');
  if (screen.cursor_hidden) Gather("\x1b[?25l");
  screen.region_set = true;
}

// While the terminal is lent the size is still taken; the drawing waits for the continue.
void CatchUp() {
  screen_stale = 0;
  int width = screen.width, height = screen.height;
  Measure(width, height);
  if (width != screen.width || height != screen.height) Resize(width, height);
  if (screen.held && !terminal.lent) Redraw();
}

}  // namespace

// A descriptor in non-blocking mode (someone else's choice, shared with us) waits for room. A
// write that fails otherwise loses its bytes, as DOS loses them; false then.
bool WriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t n = write(fd, bytes, count);
    if (n < 0 && errno == EAGAIN) {
      pollfd room{fd, POLLOUT, 0};
      if (poll(&room, 1, -1) < 0 && errno != EINTR) return false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

void Flush() {
  if (screen_stale) CatchUp();
  WriteGathered();
}

// A hidden cursor shows again.
void GiveScreenBack() {
  if (!screen.region_set) return;
  char reset[48] = "\x1b[r";
  size_t n = 3 + PutSequence(reset + 3, screen.cursor.row, screen.cursor.col, 'H');
  std::memcpy(reset + n, "\x1b[0m", 4);
  n += 4;
  if (screen.cursor_hidden) {
    std::memcpy(reset + n, "\x1b[?25h", 6);
    n += 6;
  }
  WriteAll(1, reset, n);
  screen.region_set = false;
}

void ScreenAgain() { screen_stale = 1; }

bool ScreenStale() { return screen_stale != 0; }

void MeasureScreen() { Measure(screen.width, screen.height); }

int ScreenWidth() { return screen.width; }

int ScreenHeight() { return screen.height; }

void ScreenClear() {
  Gather("\x1b[0;37;40m\x1b[2J");
  EmitSequence(1, screen.height - 1, 'r');  // rows 1 to 24 scroll, the last row stays
  Gather("\x1b[H");
  screen.cursor = ScreenPos{1, 1};
  screen.wrapped = false;
  BlankRows(1, MaxRows);
  screen.held = true;
  screen.region_set = true;
}

void ScreenPut(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  if (byte == '\r') {
    Gather('\r');
    screen.cursor.col = 1;
  } else if (byte == '\n') {
    // The line end of a line that filled its row: the wrap has moved the cursor already.
    if (!screen.wrapped) LineFeed();
    screen.wrapped = false;
  } else if (byte == 7) {
    Gather('\a');
  } else {
    ShowGlyph(byte);
  }
}

void ScreenBlank(ScreenPos from, int count) {
  std::memset(screen.cells[from.row - 1] + from.col - 1, ' ', static_cast<size_t>(count));
  EmitSequence(from.row, from.col, 'H');
  for (int i = 0; i < count; ++i) Gather(' ');
  EmitSequence(screen.cursor.row, screen.cursor.col, 'H');
}

ScreenPos ScreenCursor() { return screen.cursor; }

void ScreenSetCursor(ScreenPos pos) {
  if (pos.row < 1) pos.row = 1;
  if (pos.row > screen.height) pos.row = screen.height;
  if (pos.col < 1) pos.col = 1;
  if (pos.col > screen.width) pos.col = screen.width;
  if (pos.row != screen.cursor.row || pos.col != screen.cursor.col) screen.wrapped = false;
  EmitSequence(pos.row, pos.col, 'H');
  screen.cursor = pos;
}

void ScreenShowCursor(bool shown) {
  screen.cursor_hidden = !shown;
  Gather(shown ? "\x1b[?25h" : "\x1b[?25l");
}

unsigned ScreenScrolls() { return screen.scrolls; }

// Gathered as the screen's bytes are, and written before any wait for input and at the end.
int StdoutWrite(const char* bytes, size_t count) {
  Gather(bytes, count);
  return 0;
}
