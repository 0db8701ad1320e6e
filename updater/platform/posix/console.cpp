// The console on a terminal: raw keyboard bytes decoded to PC keys, and a 25-row DOS text
// screen kept as a model and drawn with VT100 sequences.
#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "key_sequences.h"

namespace {

// How long the rest of a key sequence may take to follow its ESC.
constexpr int SequenceWaitMs = 50;
constexpr size_t QueueMax = 32;
constexpr size_t OutputFlushAt = 4096;

struct Terminal {
  bool started;
  bool stdin_tty;
  bool stdin_device;  // a character device that is not a terminal, such as /dev/zero
  bool stdin_file;    // a regular file, which never waits for what the program writes
  bool stdout_tty;
  bool input_saved;
  bool output_saved;
  termios input_modes;
  termios output_modes;
  bool region_set;  // the scroll region and colours of ScreenClear are in force
  bool utf8;
  // Keys typed before the program took the keyboard, still unread: the line discipline has
  // already turned their CR into LF.
  int cooked_left;
};

struct Screen {
  int width;
  int height;
  ScreenPos cursor;
  unsigned scrolls;
};

Terminal terminal;
Screen screen{80, 25, {1, 1}, 0};
std::string output;             // screen bytes not yet written
unsigned char queue[QueueMax];  // keyboard bytes read but not yet decoded
size_t queued;
volatile sig_atomic_t break_latched;
volatile sig_atomic_t breaks_latch;  // from the first pause on

// Safe in a signal handler, as is everything RestoreTerminal calls.
void WriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t n = write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
}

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

void Flush() {
  WriteAll(1, output.data(), output.size());
  output.clear();
}

// Gives the terminal back as it was found, the cursor where the screen model has it.
void RestoreTerminal() {
  if (terminal.region_set) {
    char reset[48] = "\x1b[r";
    size_t n = 3 + PutSequence(reset + 3, screen.cursor.row, screen.cursor.col, 'H');
    std::memcpy(reset + n, "\x1b[0m", 4);
    WriteAll(1, reset, n + 4);
    terminal.region_set = false;
  }
  if (terminal.input_saved) tcsetattr(0, TCSADRAIN, &terminal.input_modes);
  if (terminal.output_saved) tcsetattr(1, TCSADRAIN, &terminal.output_modes);
  terminal.input_saved = terminal.output_saved = false;
}

void RestoreAndDie(int signal_number) {
  RestoreTerminal();
  raise(signal_number);  // the default action is back (SA_RESETHAND)
}

void LatchBreak(int) {
  if (breaks_latch) break_latched = 1;
}

// Takes the signal unless the caller of the program chose to ignore it, which then stays so; one
// call where nothing is ignored. Signals are held meanwhile (ConsoleStart), so an ignored one that
// comes in between is still ignored.
void CatchUnlessIgnored(int signal_number, const struct sigaction& action) {
  struct sigaction before;
  if (sigaction(signal_number, &action, &before) == 0 && before.sa_handler == SIG_IGN)
    sigaction(signal_number, &before, nullptr);
}

// Ends that the process does not choose still put the terminal back; what the caller of the
// program chose to ignore stays ignored.
void CatchEnds() {
  const int ends[] = {SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  sigemptyset(&action.sa_mask);
  action.sa_handler = RestoreAndDie;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int signal_number : ends) CatchUnlessIgnored(signal_number, action);
}

// With ISIG off a SIGINT comes only from outside: it is the Ctrl-Break. No SA_RESTART, so that
// it cuts a wait short.
void CatchBreak() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  sigemptyset(&action.sa_mask);
  action.sa_handler = LatchBreak;
  CatchUnlessIgnored(SIGINT, action);
}

int BytesWaiting() {
  int count = 0;
  if (!terminal.stdin_tty || ioctl(0, FIONREAD, &count) != 0) return 0;
  return count;
}

// Every key arrives as its bytes: no echo, no line editing, no signals, no flow control, Enter
// as CR. The core writes CR LF itself, so output goes unchanged.
void TakeKeyboard() {
  if (tcgetattr(0, &terminal.input_modes) != 0) return;
  termios raw = terminal.input_modes;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  terminal.input_saved = tcsetattr(0, TCSANOW, &raw) == 0;
  if (terminal.input_saved && (terminal.input_modes.c_iflag & ICRNL) != 0)
    terminal.cooked_left = BytesWaiting();
}

bool SameTerminal() {
  struct stat in, out;
  return fstat(0, &in) == 0 && fstat(1, &out) == 0 && in.st_rdev == out.st_rdev;
}

// A screen on a terminal other than the keyboard's still needs its output unchanged.
void TakeScreen() {
  if (terminal.input_saved && SameTerminal()) return;
  if (tcgetattr(1, &terminal.output_modes) != 0) return;
  termios raw = terminal.output_modes;
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  terminal.output_saved = tcsetattr(1, TCSANOW, &raw) == 0;
}

// The DOS screen is 80x25; a smaller terminal gets a smaller one, whether or not TERM is set.
void MeasureScreen() {
  winsize size;
  if (ioctl(1, TIOCGWINSZ, &size) != 0) return;
  if (size.ws_col > 0 && size.ws_col < 80) screen.width = size.ws_col;
  if (size.ws_row > 1 && size.ws_row < 25) screen.height = size.ws_row;
}

bool LocaleIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = getenv(name);
    if (value == nullptr || value[0] == 0) continue;
    return strcasestr(value, "UTF-8") != nullptr || strcasestr(value, "UTF8") != nullptr;
  }
  return false;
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

timespec PauseEnd(unsigned seconds) {
  timespec end;
  clock_gettime(CLOCK_MONOTONIC, &end);
  end.tv_sec += seconds;
  return end;
}

// Rounded up, so that a pause never ends early.
long MillisecondsUntil(const timespec& end) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  long ns = (end.tv_sec - now.tv_sec) * 1000000000L + (end.tv_nsec - now.tv_nsec);
  return ns <= 0 ? 0 : (ns + 999999) / 1000000;
}

// An epoll set that wakes for keyboard bytes that arrive from now on; -1 when there is none.
int WatchNewKeys() {
  int watch = epoll_create1(EPOLL_CLOEXEC);
  epoll_event event{};
  event.events = EPOLLIN | EPOLLET;
  if (watch >= 0 && epoll_ctl(watch, EPOLL_CTL_ADD, 0, &event) == 0) {
    epoll_wait(watch, &event, 1, 0);  // the edge of what already waits
    return watch;
  }
  if (watch >= 0) close(watch);
  return -1;
}

// One wait of at most `ms` with SIGINT let in: for new keys, or a plain sleep without a keyboard.
// True when a key ended it. A hang-up is no key, and edge-triggered it is reported only once.
bool KeyEndedWait(int keys, long ms, const sigset_t* unblocked) {
  int got;
  if (keys >= 0) {
    epoll_event event;
    got = epoll_pwait(keys, &event, 1, static_cast<int>(ms), unblocked);
    if (got > 0) return (event.events & (EPOLLHUP | EPOLLERR)) == 0;
  } else {
    timespec wait{ms / 1000, (ms % 1000) * 1000000L};
    got = ppoll(nullptr, 0, &wait, unblocked);
  }
  return got < 0 && errno != EINTR;  // a wait that cannot be made at all ends the pause
}

void Drop(size_t count) {
  std::memmove(queue, queue + count, queued - count);
  queued -= count;
}

// An LF typed ahead was an Enter; one typed in raw mode is Ctrl-J.
void TakeCooked(unsigned char& byte) {
  if (terminal.cooked_left == 0) return;
  --terminal.cooked_left;
  if (byte == '\n') byte = '\r';
}

enum Wait { GotByte, TimedOut, Interrupted, InputEnded };

// Waits for one more keyboard byte and queues it. SIGINT is let in only inside ppoll, so a
// break cannot slip in between the check and the wait.
Wait WaitForByte(int timeout_ms) {
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigprocmask(SIG_BLOCK, &blocked, &previous);
  Wait result = Interrupted;
  pollfd input{0, POLLIN, 0};
  timespec timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
  int ready = break_latched ? -1 : ppoll(&input, 1, timeout_ms < 0 ? nullptr : &timeout, &previous);
  if (ready == 0) result = TimedOut;
  if (ready > 0) {
    ssize_t n = read(0, queue + queued, 1);
    if (n == 1) TakeCooked(queue[queued++]);
    result = n == 1                                           ? GotByte
             : (n < 0 && (errno == EINTR || errno == EAGAIN)) ? Interrupted
                                                              : InputEnded;
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return result;
}

}  // namespace

void ConsoleStart() {
  if (terminal.started) return;
  terminal.started = true;
  terminal.stdin_tty = isatty(0) == 1;
  struct stat in;
  bool in_known = !terminal.stdin_tty && fstat(0, &in) == 0;
  terminal.stdin_device = in_known && S_ISCHR(in.st_mode);
  terminal.stdin_file = in_known && S_ISREG(in.st_mode);
  terminal.stdout_tty = isatty(1) == 1;
  terminal.utf8 = LocaleIsUtf8();
  if (terminal.stdout_tty) MeasureScreen();
  sigset_t held, previous;
  sigfillset(&held);
  sigprocmask(SIG_BLOCK, &held, &previous);
  CatchEnds();
  CatchBreak();
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (terminal.stdin_tty) TakeKeyboard();
  if (terminal.stdout_tty) TakeScreen();
  atexit(ConsoleFinish);
}

void ConsoleFinish() {
  Flush();
  RestoreTerminal();
}

bool StdinIsConsole() { return terminal.started ? terminal.stdin_tty : isatty(0) == 1; }

bool StdoutIsConsole() { return terminal.started ? terminal.stdout_tty : isatty(1) == 1; }

int ScreenWidth() { return screen.width; }

void ScreenClear() {
  output += "\x1b[0;37;40m\x1b[2J";
  EmitSequence(1, screen.height - 1, 'r');  // rows 1 to 24 scroll, the last row stays
  output += "\x1b[H";
  screen.cursor = ScreenPos{1, 1};
  terminal.region_set = true;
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

// A pause is one wait that new keyboard bytes, a Ctrl-Break and the end of its time all cut
// short; nothing is read. Edge-triggered, the terminal reports only bytes that arrive after the
// pause began (and a hang-up once), so keys typed before it neither end it nor get taken.
void Pause(unsigned seconds) {
  Flush();
  breaks_latch = 1;
  bool broke_before = break_latched;
  int keys = terminal.stdin_tty ? WatchNewKeys() : -1;
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigprocmask(SIG_BLOCK, &blocked, &previous);
  timespec end = PauseEnd(seconds);
  for (long left; (left = MillisecondsUntil(end)) > 0 && !(break_latched && !broke_before);) {
    if (KeyEndedWait(keys, left, &previous)) break;
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (keys >= 0) close(keys);
}

bool KeyWaiting() { return break_latched || queued > 0 || BytesWaiting() > 0; }

// A keyboard that is gone (end of input, a hang-up) gives KeyInputEnded: the answer can never be
// completed.
Key ReadKey() {
  Flush();
  for (;;) {
    if (TakeBreak()) return KeyCtrlBreak;
    KeyDecoded key = DecodeKey(queue, queued, queued == QueueMax, terminal.utf8);
    if (key.used > 0) {
      Drop(key.used);
      return key.key;
    }
    Wait wait = WaitForByte(queued > 0 ? SequenceWaitMs : -1);
    if (wait == InputEnded && queued == 0) return KeyInputEnded;
    if (wait == TimedOut || wait == InputEnded) {
      key = DecodeKey(queue, queued, true, terminal.utf8);
      Drop(key.used);
      return key.key;
    }
  }
}

void DiscardTypeAhead() {
  if (terminal.stdin_tty) tcflush(0, TCIFLUSH);
  queued = 0;
  terminal.cooked_left = 0;
}

bool TakeBreak() {
  if (!break_latched) return false;
  break_latched = 0;
  return true;
}

// No answer holds a 00h byte: a device that gives one, as /dev/zero does without end, has
// nothing to send and has ended.
// What was written goes out before a read that may wait for someone to answer it.
int ReadStdinByte() {
  if (!terminal.stdin_file) Flush();
  unsigned char byte;
  for (;;) {
    ssize_t n = read(0, &byte, 1);
    if (n == 1) return byte == 0 && terminal.stdin_device ? -1 : byte;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}
