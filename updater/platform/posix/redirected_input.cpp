// Standard input that is not a terminal, read byte by byte.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "platform/console.h"
#include "terminal.h"

namespace {

// Waits until a read of standard input has something to give (a byte, the end, an error): true;
// false for a Ctrl-Break latched first. SIGINT is let in only inside ppoll, so a break cannot
// slip in between the check and the wait; one that comes as the input gets ready is taken when
// the mask is put back. Waiting here, not in read, also serves a pipe that someone has put in
// non-blocking mode.
bool InputReady() {
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigprocmask(SIG_BLOCK, &blocked, &previous);
  pollfd input{0, POLLIN, 0};
  int ready = 0;
  while (ready <= 0 && !BreakPending()) {
    Flush();  // the screen again, after a continue or a new size that cut the wait short
    ready = ppoll(&input, 1, nullptr, &previous);
    if (ready < 0 && errno != EINTR) ready = 1;  // read reports what is wrong
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return ready > 0 && !BreakPending();
}

}  // namespace

// No answer holds a 00h byte: a device that gives one, as /dev/zero does without end, has
// nothing to send and has ended. A regular file never waits and is read at once.
// What was written goes out before a read that may wait for someone to answer it.
int ReadStdinByte() {
  if (!terminal.stdin_file) Flush();
  unsigned char byte;
  for (;;) {
    if (!terminal.stdin_file && !InputReady()) return TakeBreak() ? StdinBreak : StdinEnded;
    ssize_t n = read(0, &byte, 1);
    if (n == 1) return byte == 0 && terminal.stdin_device ? StdinEnded : byte;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return StdinEnded;
  }
}
