// Children on real ptys and pipes for the terminal console's tests: each runs a scenario of
// console calls, and the test reads what it shows and what it reports about itself.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/console.h"

struct Child {
  pid_t pid;
  int terminal;  // the pty's master side, or the pipe to the child's standard input
  int output;    // where the child's standard output arrives (the master again for a pty)
  int reports;   // what the child tells about itself, a line at a time
  std::string shown;
};

inline void Report(int fd, const std::string& line) {
  std::string text = line + "\n";
  if (write(fd, text.data(), text.size()) < 0) _exit(251);
}

inline long Milliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

inline void Sleep(long ms) {
  timespec step{ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&step, nullptr);
}

// Runs `scenario` in a child whose terminal is a new pty of the given size.
template <typename Scenario>
Child OnPty(Scenario scenario, unsigned short rows = 25, unsigned short cols = 80,
            const char* lang = "C.UTF-8") {
  int fds[2];
  if (pipe(fds) != 0) abort();
  winsize size{rows, cols, 0, 0};
  Child child{-1, -1, -1, fds[0], ""};
  child.pid = forkpty(&child.terminal, nullptr, nullptr, &size);
  if (child.pid == 0) {
    close(fds[0]);
    setenv("TERM", "xterm", 1);
    setenv("LANG", lang, 1);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    scenario(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  child.output = child.terminal;
  return child;
}

// Runs `scenario` with standard input and output redirected to pipes.
template <typename Scenario>
Child OnPipes(Scenario scenario) {
  int reports[2], in[2], out[2];
  if (pipe(reports) != 0 || pipe(in) != 0 || pipe(out) != 0) abort();
  Child child{fork(), in[1], out[0], reports[0], ""};
  if (child.pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[1]);
    close(out[0]);
    close(reports[0]);
    scenario(reports[1]);
    _exit(0);
  }
  close(in[0]);
  close(out[1]);
  close(reports[1]);
  return child;
}

// Moves the child's output into `shown` for up to `ms`; true when a whole report line came.
inline bool Pump(Child& c, std::string* report, long ms) {
  long until = Milliseconds() + ms;
  for (long left = ms; left >= 0; left = until - Milliseconds()) {
    pollfd fds[2] = {{c.output, POLLIN, 0}, {c.reports, POLLIN, 0}};
    if (poll(fds, report ? 2 : 1, static_cast<int>(left)) <= 0) continue;
    char byte[256];
    if (fds[0].revents & POLLIN) {
      ssize_t n = read(c.output, byte, sizeof byte);
      if (n > 0) c.shown.append(byte, static_cast<size_t>(n));
    }
    if (report && (fds[1].revents & (POLLIN | POLLHUP))) {
      ssize_t n = read(c.reports, byte, 1);
      if (n <= 0) return false;
      if (byte[0] == '\n') return true;
      *report += byte[0];
    }
  }
  return false;
}

inline std::string NextReport(Child& c) {
  std::string line;
  return Pump(c, &line, 5000) ? line : "(no report: " + line + ")";
}

inline void Type(Child& c, const std::string& bytes) {
  if (write(c.terminal, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) abort();
}

// Reads the rest of what the ended child showed: a pty's bytes reach the master after the
// writer may have ended, so until the master reports the slave side closed (EIO), or a pipe
// its end; bounded for a process that the child left holding it.
inline void ReadToTheEnd(Child& c) {
  for (long until = Milliseconds() + 5000; Milliseconds() < until;) {
    pollfd fd{c.output, POLLIN, 0};
    if (poll(&fd, 1, 100) <= 0) continue;
    char bytes[256];
    ssize_t n = read(c.output, bytes, sizeof bytes);
    if (n <= 0) return;
    c.shown.append(bytes, static_cast<size_t>(n));
  }
}

// Waits for the child's end, reading what it shows meanwhile; five seconds at most.
inline int Wait(Child& c) {
  int status = 0;
  for (int tries = 0; waitpid(c.pid, &status, WNOHANG) == 0; ++tries) {
    Pump(c, nullptr, 20);
    if (tries == 250) kill(c.pid, SIGKILL);
  }
  return status;
}

// The child's end and all that it showed, once nothing of the test holds its terminal.
inline int Finish(Child& c) {
  int status = Wait(c);
  ReadToTheEnd(c);
  close(c.terminal);
  if (c.output != c.terminal) close(c.output);
  close(c.reports);
  return status;
}

// Whether the child sleeps in the kernel's `wait` (its wchan in /proc).
inline bool SleepsIn(const Child& c, const std::string& wait) {
  std::string path = "/proc/" + std::to_string(c.pid) + "/wchan";
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  char name[64];
  ssize_t n = read(fd, name, sizeof name);
  close(fd);
  return n > 0 && std::string(name, static_cast<size_t>(n)) == wait;
}

// Waits, reading what the child shows, until it sleeps in its pause's epoll wait, so that a
// key or a signal sent now comes during the pause however long the child was held off.
inline void WaitUntilPausing(Child& c) {
  long until = Milliseconds() + 10000;
  while (!SleepsIn(c, "do_epoll_wait") && Milliseconds() < until) Pump(c, nullptr, 5);
}

inline int WaitForKeyWaiting() {
  for (int i = 0; i < 400 && !KeyWaiting(); ++i) Sleep(5);
  return KeyWaiting();
}

inline bool IsRaw(const termios& t) {
  return (t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) == 0 && (t.c_iflag & (IXON | ICRNL)) == 0 &&
         (t.c_oflag & OPOST) == 0;
}

inline bool IsCooked(const termios& t) {
  return (t.c_lflag & (ICANON | ECHO | ISIG)) == (ICANON | ECHO | ISIG) && (t.c_iflag & ICRNL) &&
         (t.c_oflag & OPOST);
}

inline std::string Modes(int fd) {
  termios t;
  if (tcgetattr(fd, &t) != 0) return "unknown";
  return IsRaw(t) ? "raw" : IsCooked(t) ? "cooked" : "mixed";
}
