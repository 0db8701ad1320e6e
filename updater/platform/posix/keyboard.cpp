// Keys on a terminal: raw keyboard bytes queued and decoded to PC keys.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "key_sequences.h"
#include "platform/console.h"
#include "terminal.h"

namespace {

// How long the rest of a key sequence may take to follow its ESC.
constexpr int SequenceWaitMs = 50;
constexpr size_t QueueMax = 32;

unsigned char queue[QueueMax];  // keyboard bytes read but not yet decoded
size_t queued;
// Keys typed before the program took the keyboard, still unread: the line discipline has
// already turned their CR into LF.
int cooked_left;

void Drop(size_t count) {
  std::memmove(queue, queue + count, queued - count);
  queued -= count;
}

// An LF typed ahead was an Enter; one typed in raw mode is Ctrl-J.
void TakeCooked(unsigned char& byte) {
  if (cooked_left == 0) return;
  --cooked_left;
  if (byte == '\n') byte = '\r';
}

enum Wait { GotByte, TimedOut, Interrupted, InputEnded };

// Waits for one more keyboard byte and queues it. SIGINT, SIGWINCH and SIGCONT are let in only
// inside ppoll, so a break or a screen to draw again cannot slip in between the check and the
// wait (the wait would keep it until the next key). While the terminal is lent the keys are
// the shell's: the wait is for its time alone (poll passes over a negative descriptor), so that
// a key typed at the shell neither stops the process (SIGTTIN) nor is taken.
Wait WaitForByte(int timeout_ms) {
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGWINCH);
  sigaddset(&blocked, SIGCONT);
  sigprocmask(SIG_BLOCK, &blocked, &previous);
  Wait result = Interrupted;
  pollfd input{terminal.lent ? -1 : 0, POLLIN, 0};
  timespec timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
  int ready = BreakPending() || ScreenStale()
                  ? -1
                  : ppoll(&input, 1, timeout_ms < 0 ? nullptr : &timeout, &previous);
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

int BytesWaiting() {
  int count = 0;
  if (!terminal.stdin_tty || ioctl(0, FIONREAD, &count) != 0) return 0;
  return count;
}

void CountCookedTypeAhead() { cooked_left = BytesWaiting(); }

bool KeyWaiting() { return BreakPending() || queued > 0 || BytesWaiting() > 0; }

// A keyboard that is gone (end of input, a hang-up) gives KeyInputEnded: the answer can never be
// completed. Flushed on each turn: a continue, a new size or a return to the front that cut the
// wait short draws the screen again.
Key ReadKey() {
  for (;;) {
    long wait_ms = WaitInFront(queued > 0 ? SequenceWaitMs : -1);
    Flush();
    if (TakeBreak()) return KeyCtrlBreak;
    KeyDecoded key = DecodeKey(queue, queued, queued == QueueMax, terminal.utf8);
    if (key.used > 0) {
      Drop(key.used);
      return key.key;
    }
    Wait wait = WaitForByte(static_cast<int>(wait_ms));
    if (wait == TimedOut && queued == 0) continue;  // only a look at the front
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
  cooked_left = 0;
}
