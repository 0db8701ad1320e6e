// The waits on a terminal: the pause, one wait that new keyboard bytes, a Ctrl-Break and the end
// of its time all cut short, and a plain wait of fixed length; nothing is read.
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <sys/epoll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"
#include "terminal.h"

namespace {

timespec PauseEnd(unsigned seconds, long extra_ms = 0) {
  timespec end;
  clock_gettime(CLOCK_MONOTONIC, &end);
  long ns = end.tv_nsec + extra_ms % 1000 * 1000000L;
  end.tv_sec += seconds + extra_ms / 1000 + ns / 1000000000L;
  end.tv_nsec = ns % 1000000000L;
  return end;
}

// Rounded up, so that a pause never ends early.
long MillisecondsUntil(const timespec& end) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  int64_t ns = (end.tv_sec - now.tv_sec) * INT64_C(1000000000) + (end.tv_nsec - now.tv_nsec);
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

// One wait of at most `ms` with the held signals let in: for new keys, or a plain sleep without a
// keyboard. True when a key ended it. A hang-up is no key, and edge-triggered it is reported only once.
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

}  // namespace

// Edge-triggered, the terminal reports only bytes that arrive after the pause began (and a
// hang-up once), so keys typed before it neither end it nor get taken.
void Pause(unsigned seconds) {
  // Breaks count from before the flush, so that one sent once the text that leads the pause
  // shows is not lost.
  bool broke_before = BreakPending();
  KeepBreaksFromNow();
  Flush();
  int keys = terminal.stdin_tty ? WatchNewKeys() : -1;
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  // Held outside the wait too, so that a new size or a continue after the Flush still cuts it
  // short and is drawn at once.
  sigaddset(&blocked, SIGWINCH);
  sigaddset(&blocked, SIGCONT);
  sigprocmask(SIG_BLOCK, &blocked, &previous);
  timespec end = PauseEnd(seconds);
  for (long left; (left = MillisecondsUntil(end)) > 0 && !(BreakPending() && !broke_before);) {
    long wait_ms = WaitInFront(left);
    int watched = terminal.lent ? -1 : keys;  // while it is lent, keys are the shell's
    Flush();  // the screen again, after a continue, a new size or a return to the front
    if (KeyEndedWait(watched, wait_ms, &previous)) break;
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (keys >= 0) close(keys);
}

// Signals may cut a sleep short; the screen is drawn again after a continue or a new size.
void WaitTicks(unsigned ticks) {
  Flush();
  timespec end = PauseEnd(0, static_cast<long>(ticks) * 10000 / 182);
  for (long left; (left = MillisecondsUntil(end)) > 0;) {
    timespec wait{left / 1000, (left % 1000) * 1000000L};
    ppoll(nullptr, 0, &wait, nullptr);
    Flush();
  }
}
