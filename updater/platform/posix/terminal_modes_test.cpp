// The terminal's modes on a real pty: taken for the run, and given back with the screen's
// state at the end.
#include <gtest/gtest.h>

#include "console_child_test.h"
#include "platform/console.h"

namespace {

TEST(ConsoleOnPty, RawModeIsTakenAndGivenBack) {
  Child c = OnPty([](int out) {
    Report(out, Modes(0));
    ConsoleStart();
    Report(out, std::to_string(StdinIsConsole()) + std::to_string(StdoutIsConsole()));
    Report(out, Modes(0));
    ConsoleFinish();
    Report(out, Modes(0));
    // RestoreTerminal clears its saved flags once the modes are back, so a repeat has none to put.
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

// The child never calls ConsoleFinish: exit alone must bring the terminal back, and keep status 3.
TEST(ConsoleOnPty, TheNormalEndGivesTheTerminalBack) {
  Child c = OnPty([](int) {
    ConsoleStart();
    ScreenClear();
    ScreenSetCursor(ScreenPos{5, 7});
    exit(3);
  });
  int status = Finish(c);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
  // Resetting the scroll region moves a terminal's cursor to the top left, so 5;7 is sent again
  // after it.
  const std::string expected =
      "\x1b[0;37;40m\x1b[2J\x1b[1;24r\x1b[H\x1b[5;7H\x1b[r\x1b[5;7H\x1b[0m";
  EXPECT_EQ(c.shown, expected);
}

// The show sequence comes last and is sent only when the cursor was hidden, which is why the test
// above expects none. Position 1;1 is where ScreenClear left the cursor.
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

}  // namespace
