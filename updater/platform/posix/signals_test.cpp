// Signals to a program on a real pty: SIGINT as the Ctrl-Break, and the ends that give the
// terminal back.
#include <gtest/gtest.h>

#include "console_child_test.h"
#include "platform/console.h"

namespace {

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
      for (;;) pause();
    });
    ASSERT_EQ(NextReport(c), "ready");
    int slave = open(ptsname(c.terminal), O_RDWR | O_NOCTTY);
    EXPECT_EQ(Modes(slave), "raw");
    kill(c.pid, signal_number);
    int status = Wait(c);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_EQ(Modes(slave), "cooked") << signal_number;
    close(slave);
    Finish(c);
    const std::string reset = "\x1b[r\x1b[1;2H\x1b[0m";
    ASSERT_GE(c.shown.size(), reset.size());
    EXPECT_EQ(c.shown.substr(c.shown.size() - reset.size()), reset) << signal_number;
  }
}

}  // namespace
