// The 25-row DOS text screen on a terminal: a model of its cursor, drawn with VT100 sequences;
// and redirected standard output. Both are gathered and written at once.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "key_sequences.h"
#include "platform/console.h"
#include "terminal.h"

namespace {

constexpr size_t OutputFlushAt = 4096;

struct Screen {
  int width;
  int height;
  ScreenPos cursor;
  unsigned scrolls;
  bool region_set;  // the scroll region and colours of ScreenClear are in force
};

Screen screen{80, 25, {1, 1}, 0, false};
std::string output;  // screen bytes not yet written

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
  output.append(sequence, PutSequence(sequence, a, b, final));
}

void LineFeed() {
  output += '\n';
  if (screen.cursor.row == screen.height - 1)
    ++screen.scrolls;  // the terminal scrolls the region
  else if (screen.cursor.row < screen.height)
    ++screen.cursor.row;
}

void ShowGlyph(unsigned char byte) {
  if (byte >= 32 && byte < 127)
    output += static_cast<char>(byte);
  else if (terminal.utf8 || byte == 0)
    output += Cp437Glyph(byte);
  else
    output += '?';
  if (++screen.cursor.col <= screen.width) return;
  // As on DOS the cursor moves on at once; the terminal must not keep a pending wrap of its own.
  output += '\r';
  screen.cursor.col = 1;
  LineFeed();
}

}  // namespace

void WriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t n = write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
}

void Flush() {
  WriteAll(1, output.data(), output.size());
  output.clear();
}

void GiveScreenBack() {
  if (!screen.region_set) return;
  char reset[48] = "\x1b[r";
  size_t n = 3 + PutSequence(reset + 3, screen.cursor.row, screen.cursor.col, 'H');
  std::memcpy(reset + n, "\x1b[0m", 4);
  WriteAll(1, reset, n + 4);
  screen.region_set = false;
}

// The DOS screen is 80x25; a smaller terminal gets a smaller one, whether or not TERM is set.
void MeasureScreen() {
  winsize size;
  if (ioctl(1, TIOCGWINSZ, &size) != 0) return;
  if (size.ws_col > 0 && size.ws_col < 80) screen.width = size.ws_col;
  if (size.ws_row > 1 && size.ws_row < 25) screen.height = size.ws_row;
}

int ScreenWidth() { return screen.width; }

void ScreenClear() {
  output += "\x1b[0;37;40m\x1b[2J";
  EmitSequence(1, screen.height - 1, 'r');  // rows 1 to 24 scroll, the last row stays
  output += "\x1b[H";
  screen.cursor = ScreenPos{1, 1};
  screen.region_set = true;
}

void ScreenPut(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  if (byte == '\r') {
    output += '\r';
    screen.cursor.col = 1;
  } else if (byte == '\n') {
    LineFeed();
  } else if (byte == 7) {
    output += '\a';
  } else {
    ShowGlyph(byte);
  }
  if (output.size() >= OutputFlushAt) Flush();
}

ScreenPos ScreenCursor() { return screen.cursor; }

void ScreenSetCursor(ScreenPos pos) {
  if (pos.row < 1) pos.row = 1;
  if (pos.row > screen.height) pos.row = screen.height;
  if (pos.col < 1) pos.col = 1;
  if (pos.col > screen.width) pos.col = screen.width;
  EmitSequence(pos.row, pos.col, 'H');
  screen.cursor = pos;
}

unsigned ScreenScrolls() { return screen.scrolls; }

// Gathered as the screen's bytes are, and written before any wait for input and at the end.
void StdoutWrite(const char* bytes, size_t count) {
  output.append(bytes, count);
  if (output.size() >= OutputFlushAt) Flush();
}
