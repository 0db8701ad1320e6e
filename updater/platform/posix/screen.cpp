// The 25-row DOS text screen on a terminal: a model of its cursor, drawn with VT100 sequences;
// and redirected standard output. Both are gathered and written at once.
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "key_sequences.h"
#include "platform/console.h"
#include "terminal.h"

namespace {

constexpr size_t OutputSize = 4096;

struct Screen {
  int width;
  int height;
  ScreenPos cursor;
  unsigned scrolls;
  bool region_set;   // the scroll region and colours of ScreenClear are in force
  bool region_lent;  // ... and were given back for a stop, to be taken again
};

Screen screen{80, 25, {1, 1}, 0, false, false};

struct Output {
  char bytes[OutputSize];  // screen bytes and redirected output not yet written
  size_t used;
  bool lost;  // standard output is a pipe without a reader: what is written is lost, as on DOS
};
Output output;

// Gathers bytes, writing what was gathered each time the buffer is full.
void Gather(const char* bytes, size_t count) {
  while (count > 0) {
    if (output.used == OutputSize) Flush();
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

void LineFeed() {
  Gather('\n');
  if (screen.cursor.row == screen.height - 1)
    ++screen.scrolls;  // the terminal scrolls the region
  else if (screen.cursor.row < screen.height)
    ++screen.cursor.row;
}

void ShowGlyph(unsigned char byte) {
  if (byte >= 32 && byte < 127)
    Gather(static_cast<char>(byte));
  else if (terminal.utf8 || byte == 0)
    Gather(Cp437Glyph(byte));
  else
    Gather('?');
  if (++screen.cursor.col <= screen.width) return;
  // As on DOS the cursor moves on at once; the terminal must not keep a pending wrap of its own.
  Gather('\r');
  screen.cursor.col = 1;
  LineFeed();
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

// The buffer is emptied whether or not its bytes could be written. A pipe whose reader is gone
// stays so: later output is dropped without a write.
void Flush() {
  if (output.used > 0 && !output.lost && !WriteAll(1, output.bytes, output.used))
    output.lost = errno == EPIPE;
  output.used = 0;
}

void GiveScreenBack() {
  if (!screen.region_set) return;
  char reset[48] = "\x1b[r";
  size_t n = 3 + PutSequence(reset + 3, screen.cursor.row, screen.cursor.col, 'H');
  std::memcpy(reset + n, "\x1b[0m", 4);
  WriteAll(1, reset, n + 4);
  screen.region_set = false;
  screen.region_lent = true;
}

// Setting the region moves the cursor to the top, so it goes back where the model has it.
void TakeScreenBack() {
  if (!screen.region_lent) return;
  char again[64] = "\x1b[0;37;40m";
  size_t n = 10 + PutSequence(again + 10, 1, screen.height - 1, 'r');
  n += PutSequence(again + n, screen.cursor.row, screen.cursor.col, 'H');
  WriteAll(1, again, n);
  screen.region_set = true;
  screen.region_lent = false;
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
  Gather("\x1b[0;37;40m\x1b[2J");
  EmitSequence(1, screen.height - 1, 'r');  // rows 1 to 24 scroll, the last row stays
  Gather("\x1b[H");
  screen.cursor = ScreenPos{1, 1};
  screen.region_set = true;
}

void ScreenPut(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  if (byte == '\r') {
    Gather('\r');
    screen.cursor.col = 1;
  } else if (byte == '\n') {
    LineFeed();
  } else if (byte == 7) {
    Gather('\a');
  } else {
    ShowGlyph(byte);
  }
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
void StdoutWrite(const char* bytes, size_t count) { Gather(bytes, count); }
