// The terminal console in child processes on real ptys: raw mode, keys, pauses, breaks, the
// screen's bytes, and the terminal given back on every way out.
#include <fcntl.h>
#include <gtest/gtest.h>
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

namespace {

// Runs each scenario in a forked child, on a new pty or on pipes, while the parent plays the
// person at the terminal: it types bytes, gathers what the child shows and compares the child's
// report lines. Reports travel through a pipe of their own, so they never mix with the screen's
// bytes. A scenario that takes input first reports that it is ready, and the parent types only
// then, because bytes sent before ConsoleStart would meet the terminal's cooked modes. Finish
// reaps the child and closes the parent's descriptors.
struct Child {
  pid_t pid;
  int terminal;  // the pty's master side, or the pipe to the child's standard input
  int output;    // where the child's standard output arrives (the master again for a pty)
  int reports;   // what the child tells about itself, a line at a time
  std::string shown;
};

// A failed write ends the child with status 251, which fails the tests' check for a status of 0;
// _exit leaves out the handlers that would write to the screen.
void Report(int fd, const std::string& line) {
  std::string text = line + "\n";
  if (write(fd, text.data(), text.size()) < 0) _exit(251);
}

// The monotonic clock keeps measured pauses right when the wall clock is set meanwhile.
long Milliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

void Sleep(long ms) {
  // The nanosecond part must stay below one second: 1500 ms becomes 1 s and 500000000 ns.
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
  // The child gets the pty's other side as standard input, output and error and as its controlling
  // terminal, with the default, cooked modes.
  child.pid = forkpty(&child.terminal, nullptr, nullptr, &size);
  if (child.pid == 0) {
    close(fds[0]);
    setenv("TERM", "xterm", 1);
    setenv("LANG", lang, 1);
    // Both of these outrank LANG when the console looks for UTF-8, so they must go for `lang` to
    // decide.
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    scenario(fds[1]);
    // _exit skips the atexit handlers, ConsoleFinish among them, so a scenario that wants the
    // terminal given back calls ConsoleFinish or exit itself.
    _exit(0);
  }
  // With the parent's copy of the write end closed, the child's end shows as end of file on the
  // reports instead of a wait until the timeout.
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
    // If the child kept this write end, its own standard input would never come to an end.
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
bool Pump(Child& c, std::string* report, long ms) {
  // Time left is worked out again in each round, so a run of small outputs cannot stretch the
  // wait; with `ms` 0 there is still one poll.
  long until = Milliseconds() + ms;
  for (long left = ms; left >= 0; left = until - Milliseconds()) {
    pollfd fds[2] = {{c.output, POLLIN, 0}, {c.reports, POLLIN, 0}};
    // Without a report to fill, only the output is polled and report bytes stay in the pipe for a
    // later call.
    if (poll(fds, report ? 2 : 1, static_cast<int>(left)) <= 0) continue;
    char byte[256];
    if (fds[0].revents & POLLIN) {
      ssize_t n = read(c.output, byte, sizeof byte);
      if (n > 0) c.shown.append(byte, static_cast<size_t>(n));
    }
    if (report && (fds[1].revents & (POLLIN | POLLHUP))) {
      // One byte at a time, so that nothing of the next report is taken: after "97" and its
      // newline, "98" is still in the pipe.
      ssize_t n = read(c.reports, byte, 1);
      if (n <= 0) return false;
      if (byte[0] == '\n') return true;
      *report += byte[0];
    }
  }
  return false;
}

std::string NextReport(Child& c) {
  std::string line;
  // A timeout or an ended child gives a text that equals no expected report, with the partial line
  // in it, so the test fails instead of hanging.
  return Pump(c, &line, 5000) ? line : "(no report: " + line + ")";
}

void Type(Child& c, const std::string& bytes) {
  if (write(c.terminal, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) abort();
}

// Reads the rest of what the ended child showed: a pty's bytes reach the master after the
// writer may have ended, so until the master reports the slave side closed (EIO), or a pipe
// its end; bounded for a process that the child left holding it.
void ReadToTheEnd(Child& c) {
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
int Wait(Child& c) {
  int status = 0;
  for (int tries = 0; waitpid(c.pid, &status, WNOHANG) == 0; ++tries) {
    Pump(c, nullptr, 20);
    if (tries == 250) kill(c.pid, SIGKILL);
  }
  return status;
}

// The child's end and all that it showed, once nothing of the test holds its terminal.
int Finish(Child& c) {
  int status = Wait(c);
  ReadToTheEnd(c);
  close(c.terminal);
  if (c.output != c.terminal) close(c.output);
  close(c.reports);
  return status;
}

// Whether the child sleeps in the kernel's `wait` (its wchan in /proc).
bool SleepsIn(const Child& c, const std::string& wait) {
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
void WaitUntilPausing(Child& c) {
  long until = Milliseconds() + 10000;
  while (!SleepsIn(c, "do_epoll_wait") && Milliseconds() < until) Pump(c, nullptr, 5);
}

// Runs in the child and gives typed bytes up to 400 times 5 ms, two seconds, to arrive. It takes
// no key, and the int result reports as "1" or "0".
int WaitForKeyWaiting() {
  for (int i = 0; i < 400 && !KeyWaiting(); ++i) Sleep(5);
  return KeyWaiting();
}

bool IsRaw(const termios& t) {
  return (t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) == 0 && (t.c_iflag & (IXON | ICRNL)) == 0 &&
         (t.c_oflag & OPOST) == 0;
}

bool IsCooked(const termios& t) {
  return (t.c_lflag & (ICANON | ECHO | ISIG)) == (ICANON | ECHO | ISIG) && (t.c_iflag & ICRNL) &&
         (t.c_oflag & OPOST);
}

std::string Modes(int fd) {
  termios t;
  if (tcgetattr(fd, &t) != 0) return "unknown";
  // Modes changed only in part count as neither, so a half-made change or restore shows as
  // "mixed".
  return IsRaw(t) ? "raw" : IsCooked(t) ? "cooked" : "mixed";
}

TEST(ConsoleOnPty, RawModeIsTakenAndGivenBack) {
  Child c = OnPty([](int out) {
    Report(out, Modes(0));
    ConsoleStart();
    Report(out, std::to_string(StdinIsConsole()) + std::to_string(StdoutIsConsole()));
    Report(out, Modes(0));
    ConsoleFinish();
    Report(out, Modes(0));
    // The first call cleared the marks that say modes are to be put back, so this one has none to
    // put.
    ConsoleFinish();
    Report(out, Modes(0));
  });
  EXPECT_EQ(NextReport(c), "cooked");
  EXPECT_EQ(NextReport(c), "11");
  EXPECT_EQ(NextReport(c), "raw");
  EXPECT_EQ(NextReport(c), "cooked");
  EXPECT_EQ(NextReport(c), "cooked") << "finishing twice changes nothing";
  EXPECT_EQ(Finish(c), 0);
}

struct TypedKey {
  std::string bytes;
  Key key;
};

// Control keys arrive as their bytes: no signal for Ctrl-C or Ctrl-Z, no flow control for
// Ctrl-S and Ctrl-Q, Enter as CR.
TEST(ConsoleOnPty, KeysArriveAsPcCodes) {
  // The two bytes C3 A9 are one character in UTF-8 and must give the single PC code 0x82; this
  // needs the UTF-8 locale that OnPty sets by default.
  const TypedKey keys[] = {
      {"\x1b[A", KeyUp},  {"\x1b", 27},      {"\x7f", 8},  {"\r", 13},   {"\x03", 3},
      {"\x13", 19},       {"\x11", 17},      {"\x1a", 26}, {"\x1c", 28}, {"\x1b[1;5D", KeyCtrlLeft},
      {"\xc3\xa9", 0x82}, {"\x1bOP", KeyF1}, {"n", 'n'},
  };
  const int count = sizeof keys / sizeof keys[0];
  Child c = OnPty([&](int out) {
    ConsoleStart();
    Report(out, "ready");
    for (int i = 0; i < count; ++i) Report(out, std::to_string(ReadKey()));
    ConsoleFinish();
  });
  ASSERT_EQ(NextReport(c), "ready");
  // Each key waits for the report of the one before. Otherwise the lone escape could run together
  // with the bytes typed after it.
  for (const TypedKey& k : keys) {
    Type(c, k.bytes);
    EXPECT_EQ(NextReport(c), std::to_string(k.key)) << k.bytes;
  }
  EXPECT_EQ(Finish(c), 0);
  EXPECT_EQ(c.shown.find('n'), std::string::npos) << "no echo";
}

TEST(ConsoleOnPty, KeysTypedTogetherAreTakenOneByOne) {
  Child c = OnPty([](int out) {
    ConsoleStart();
    Report(out, "ready");
    WaitForKeyWaiting();
    for (int i = 0; i < 4; ++i) {
      Key key = ReadKey();
      Report(out, std::to_string(key) + "," + std::to_string(KeyWaiting()));
    }
    ConsoleFinish();
  });
  ASSERT_EQ(NextReport(c), "ready");
  // One write holds four keys: y, the Delete sequence, a lone escape and n. The escape starts no
  // known sequence with n, so 27 and 110 come out apart.
  Type(c, "y\x1b[3~\x1bn");
  EXPECT_EQ(NextReport(c), "121,1");
  EXPECT_EQ(NextReport(c), std::to_string(KeyDel) + ",1");
  EXPECT_EQ(NextReport(c), "27,1");
  EXPECT_EQ(NextReport(c), "110,0");
  EXPECT_EQ(Finish(c), 0);
}

TEST(ConsoleOnPty, DiscardedTypeAheadIsGone) {
  Child c = OnPty([](int out) {
    ConsoleStart();
    Report(out, "ready");
    // The discard must find the keys already there; had they come after it, they would rightly
    // stay.
    Report(out, std::to_string(WaitForKeyWaiting()));
    DiscardTypeAhead();
    Report(out, std::to_string(KeyWaiting()));
    Report(out, "next");
    Report(out, std::to_string(ReadKey()));
    ConsoleFinish();
  });
  ASSERT_EQ(NextReport(c), "ready");
  Type(c, "abc");
  EXPECT_EQ(NextReport(c), "1");
  EXPECT_EQ(NextReport(c), "0");
  ASSERT_EQ(NextReport(c), "next");
  Type(c, "z");
  EXPECT_EQ(NextReport(c), "122");
  EXPECT_EQ(Finish(c), 0);
}

// A pause ends when a key goes down during it, not for keys typed before it, and takes none.
TEST(ConsoleOnPty, PauseEndsOnlyForANewKey) {
  Child c = OnPty([](int out) {
    ConsoleStart();
    Report(out, "ready");
    WaitForKeyWaiting();
    long start = Milliseconds();
    Pause(1);
    Report(out, std::to_string(Milliseconds() - start));
    Report(out, "pausing");
    start = Milliseconds();
    Pause(3);
    Report(out, std::to_string(Milliseconds() - start));
    Report(out, std::to_string(ReadKey()));
    Report(out, std::to_string(ReadKey()));
    ConsoleFinish();
  });
  ASSERT_EQ(NextReport(c), "ready");
  Type(c, "a");
  long full = std::atol(NextReport(c).c_str());
  EXPECT_GE(full, 990) << "a key typed before the pause does not end it";
  EXPECT_LT(full, 2 * 1000 + 3000);
  ASSERT_EQ(NextReport(c), "pausing");
  WaitUntilPausing(c);
  Type(c, "b");
  long cut = std::atol(NextReport(c).c_str());
  EXPECT_LT(cut, 3000) << "a key typed during the pause ends it";
  EXPECT_EQ(NextReport(c), "97") << "the pause takes no key";
  EXPECT_EQ(NextReport(c), "98");
  EXPECT_EQ(Finish(c), 0);
}

// A SIGINT is a Ctrl-Break, latched from the first pause on and given once.
TEST(ConsoleOnPty, BreaksAreLatchedFromTheFirstPause) {
  Child c = OnPty([](int out) {
    ConsoleStart();
    raise(SIGINT);
    Report(out, "before pause " + std::to_string(TakeBreak()));
    Pause(0);
    raise(SIGINT);
    bool waiting = KeyWaiting();
    bool first = TakeBreak();
    Report(out, "latched " + std::to_string(waiting) + std::to_string(first) +
                    std::to_string(TakeBreak()));
    raise(SIGINT);
    Key key = ReadKey();
    Report(out, "read " + std::to_string(key) + std::to_string(TakeBreak()));
    Report(out, "waiting");
    Report(out, "wait cut " + std::to_string(ReadKey()));
    Report(out, "pausing");
    long start = Milliseconds();
    Pause(3);
    bool cut = Milliseconds() - start < 3000;
    Report(out, std::to_string(cut) + std::to_string(TakeBreak()));
    ConsoleFinish();
  });
  EXPECT_EQ(NextReport(c), "before pause 0");
  EXPECT_EQ(NextReport(c), "latched 110");
  EXPECT_EQ(NextReport(c), "read " + std::to_string(KeyCtrlBreak) + "0");
  ASSERT_EQ(NextReport(c), "waiting");
  Sleep(100);
  kill(c.pid, SIGINT);
  EXPECT_EQ(NextReport(c), "wait cut " + std::to_string(KeyCtrlBreak));
  ASSERT_EQ(NextReport(c), "pausing");
  WaitUntilPausing(c);
  kill(c.pid, SIGINT);
  EXPECT_EQ(NextReport(c), "11") << "a break ends the pause and stays latched";
  EXPECT_EQ(Finish(c), 0);
}

// Killed while the screen is in use, the terminal still gets its modes, scroll region,
// cursor and colours back.
TEST(ConsoleOnPty, EndsByASignalGiveTheTerminalBack) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    Child c = OnPty([](int out) {
      ConsoleStart();
      ScreenClear();
      ScreenPut('x');
      Pause(0);
      Report(out, "ready");
      // Sleeps until a signal ends the process, so the scenario never reaches a normal end.
      for (;;) pause();
    });
    ASSERT_EQ(NextReport(c), "ready");
    // The parent opens the child's side of the pty to read its modes, and holds it open past the
    // child's end to see what was left there. O_NOCTTY keeps it from becoming the parent's own
    // controlling terminal.
    int slave = open(ptsname(c.terminal), O_RDWR | O_NOCTTY);
    EXPECT_EQ(Modes(slave), "raw");
    kill(c.pid, signal_number);
    int status = Wait(c);
    // The child must die of the signal itself, not exit with a status, so that its parent process
    // learns the true cause.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_EQ(Modes(slave), "cooked") << signal_number;
    close(slave);
    // The child is already reaped, so this only closes the descriptors and its status means
    // nothing.
    Finish(c);
    // Resetting the scroll region sends the cursor home, so the move back to column 2, just after
    // the x, has to follow it.
    const std::string reset = "\x1b[r\x1b[1;2H\x1b[0m";
    ASSERT_GE(c.shown.size(), reset.size());
    EXPECT_EQ(c.shown.substr(c.shown.size() - reset.size()), reset) << signal_number;
  }
}

TEST(ConsoleOnPty, TheNormalEndGivesTheTerminalBack) {
  Child c = OnPty([](int) {
    ConsoleStart();
    ScreenClear();
    ScreenSetCursor(ScreenPos{5, 7});
    // exit runs the ConsoleFinish that ConsoleStart registered, and the status 3 must come through
    // it unchanged.
    exit(3);
  });
  int status = Finish(c);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
  const std::string expected =
      "\x1b[0;37;40m\x1b[2J\x1b[1;24r\x1b[H\x1b[5;7H\x1b[r\x1b[5;7H\x1b[0m";
  EXPECT_EQ(c.shown, expected);
}

TEST(ConsoleOnPty, AHiddenCursorShowsAgainAtTheEnd) {
  Child c = OnPty([](int) {
    ConsoleStart();
    ScreenClear();
    ScreenShowCursor(false);
    exit(3);
  });
  Finish(c);
  const std::string expected =
      "\x1b[0;37;40m\x1b[2J\x1b[1;24r\x1b[H\x1b[?25l\x1b[r\x1b[1;1H\x1b[0m\x1b[?25h";
  EXPECT_EQ(c.shown, expected);
}

std::string Place() {
  ScreenPos at = ScreenCursor();
  return std::to_string(at.row) + "," + std::to_string(at.col) + "," +
         std::to_string(ScreenScrolls());
}

void DrawSample(int out) {
  ConsoleStart();
  ScreenClear();
  Report(out, std::to_string(ScreenWidth()));
  // One short of the width: 79 characters on 80 columns leave the cursor in column 80, and the
  // next one moves it to row 2.
  for (int i = 1; i < ScreenWidth(); ++i) ScreenPut('x');
  Report(out, Place());
  ScreenPut('y');
  Report(out, Place());
  ScreenPut('\r');
  ScreenSetCursor(ScreenPos{24, 5});
  ScreenPut('\n');
  Report(out, Place());
  ScreenSetCursor(ScreenPos{25, 1});
  ScreenPut('\n');
  Report(out, Place());
  // Two glyphs outside ASCII, a bell and a letter: three of them take a column, so the cursor goes
  // from column 1 to 4.
  ScreenPut('\x82');
  ScreenPut('\x01');
  ScreenPut('\a');
  ScreenPut('A');
  Report(out, Place());
  ConsoleFinish();
}

// The screen model moves as DOS does, and the bytes drawn keep the terminal in step with it.
TEST(ConsoleOnPty, TheScreenModelOnAnEightyColumnTerminal) {
  Child c = OnPty(DrawSample);
  EXPECT_EQ(NextReport(c), "80");
  EXPECT_EQ(NextReport(c), "1,80,0");
  EXPECT_EQ(NextReport(c), "2,1,0") << "the last column moves the cursor on at once";
  EXPECT_EQ(NextReport(c), "24,5,1") << "a line feed on row 24 scrolls";
  EXPECT_EQ(NextReport(c), "25,1,1") << "row 25 never scrolls";
  EXPECT_EQ(NextReport(c), "25,4,1") << "the bell takes no column";
  EXPECT_EQ(Finish(c), 0);
  // A CR LF follows the y because a terminal may hold its cursor in the last column until the next
  // character, while the model has already moved on.
  std::string expected = "\x1b[0;37;40m\x1b[2J\x1b[1;24r\x1b[H" + std::string(79, 'x') +
                         "y\r\n\r\x1b[24;5H\n\x1b[25;1H\n\xc3\xa9\xe2\x98\xba\aA";
  // Only the start is compared, as the bytes that give the terminal back come after it.
  EXPECT_EQ(c.shown.substr(0, expected.size()), expected);
}

TEST(ConsoleOnPty, GlyphsWithoutAUtf8LocaleAreQuestionMarks) {
  Child c = OnPty(DrawSample, 25, 80, "C");
  // DrawSample makes six reports; they are read here only to get past them.
  for (int i = 0; i < 6; ++i) NextReport(c);
  EXPECT_EQ(Finish(c), 0);
  EXPECT_NE(c.shown.find("\x1b[25;1H\n??\aA"), std::string::npos);
}

TEST(ConsoleOnPty, ASmallTerminalGetsASmallerScreen) {
  Child c = OnPty(DrawSample, 20, 60);
  EXPECT_EQ(NextReport(c), "60");
  EXPECT_EQ(NextReport(c), "1,60,0");
  EXPECT_EQ(NextReport(c), "2,1,0");
  // The sample asks for row 24, which is held to row 20; a line feed there does not scroll, so the
  // count stays 0.
  EXPECT_EQ(NextReport(c), "20,5,0") << "row 20 is this screen's last row";
  EXPECT_EQ(Finish(c), 0);
  const std::string cleared = "\x1b[0;37;40m\x1b[2J\x1b[1;19r\x1b[H";
  EXPECT_EQ(c.shown.substr(0, cleared.size()), cleared);
}

TEST(ConsoleOnPty, WithoutTermTheScreenStillFitsTheTerminal) {
  Child c = OnPty(
      [](int out) {
        // OnPty has set TERM by now, so it is taken away here, before ConsoleStart; the width of
        // 60 can then come from the pty's size.
        unsetenv("TERM");
        DrawSample(out);
      },
      20, 60);
  EXPECT_EQ(NextReport(c), "60");
  EXPECT_EQ(Finish(c), 0);
}

// Redirected streams: bytes as they are, and no keyboard to end a pause.
TEST(ConsoleOnPipes, RedirectedStreams) {
  Child c = OnPipes([](int out) {
    ConsoleStart();
    Report(out, std::to_string(StdinIsConsole()) + std::to_string(StdoutIsConsole()));
    // The count is given because the bytes include a zero, which would end a plain C string.
    StdoutWrite("a\r\nb\n\x82\x00z", 8);
    long start = Milliseconds();
    Pause(1);
    Report(out, std::to_string(Milliseconds() - start >= 990));
    std::string bytes;
    for (int byte; (byte = ReadStdinByte()) >= 0;) bytes += std::to_string(byte) + " ";
    // The second read at the end of input must give -1 again, so the end is lasting.
    Report(out, bytes + std::to_string(ReadStdinByte()));
    Report(out, std::to_string(ReadKey()));
    ConsoleFinish();
  });
  EXPECT_EQ(NextReport(c), "00");
  Type(c, "n\r\n");
  EXPECT_EQ(NextReport(c), "1") << "input that is there does not end the pause";
  // Closing the only write end left is what ends the child's input and its reading loop.
  close(c.terminal);
  // Finish closes this field again, so it gets a fresh descriptor in place of the closed one.
  c.terminal = open("/dev/null", O_RDONLY);
  EXPECT_EQ(NextReport(c), "110 13 10 -1");
  EXPECT_EQ(NextReport(c), std::to_string(KeyInputEnded)) << "a keyboard at its end is gone";
  EXPECT_EQ(Finish(c), 0);
  // The whole output is compared: with no terminal there, ConsoleFinish adds no escape sequences.
  EXPECT_EQ(c.shown, std::string("a\r\nb\n\x82\x00z", 8));
}

}  // namespace
