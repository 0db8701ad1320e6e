// The screen model on a real pty: where the cursor goes, what the bytes drawn are, and how the
// terminal's size and locale shape it.
#include <gtest/gtest.h>

#include "console_child_test.h"
#include "platform/console.h"

namespace {

// Gives "row,col,scrolls" from the model, not the terminal; the scroll count adds up over the run.
std::string Place() {
  ScreenPos at = ScreenCursor();
  return std::to_string(at.row) + "," + std::to_string(at.col) + "," +
         std::to_string(ScreenScrolls());
}

// Runs in the child and makes six reports, which the tests read in this order; a new report here
// shifts what each test reads.
void DrawSample(int out) {
  ConsoleStart();
  ScreenClear();
  Report(out, std::to_string(ScreenWidth()));
  // One glyph short of the width, so the cursor rests in the last column unwrapped: 79 glyphs
  // leave it at 1,80.
  for (int i = 1; i < ScreenWidth(); ++i) ScreenPut('x');
  Report(out, Place());
  ScreenPut('y');
  Report(out, Place());
  ScreenPut('\r');
  // Moving to another cell also clears the wrapped flag that 'y' left; with it still set, the next
  // line feed would be swallowed.
  ScreenSetCursor(ScreenPos{24, 5});
  ScreenPut('\n');
  Report(out, Place());
  ScreenSetCursor(ScreenPos{25, 1});
  ScreenPut('\n');
  Report(out, Place());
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
  // The "\r\n" after y comes from the wrap, the next "\r" from DrawSample. Only a prefix is
  // compared, as giving the terminal back adds bytes.
  std::string expected = "\x1b[0;37;40m\x1b[2J\x1b[1;24r\x1b[H" + std::string(79, 'x') +
                         "y\r\n\r\x1b[24;5H\n\x1b[25;1H\n\xc3\xa9\xe2\x98\xba\aA";
  EXPECT_EQ(c.shown.substr(0, expected.size()), expected);
}

TEST(ConsoleOnPty, GlyphsWithoutAUtf8LocaleAreQuestionMarks) {
  Child c = OnPty(DrawSample, 25, 80, "C");
  // The positions do not depend on the locale, since each glyph takes one column however it is
  // drawn.
  for (int i = 0; i < 6; ++i) NextReport(c);
  EXPECT_EQ(Finish(c), 0);
  EXPECT_NE(c.shown.find("\x1b[25;1H\n??\aA"), std::string::npos);
}

TEST(ConsoleOnPty, ASmallTerminalGetsASmallerScreen) {
  Child c = OnPty(DrawSample, 20, 60);
  EXPECT_EQ(NextReport(c), "60");
  EXPECT_EQ(NextReport(c), "1,60,0");
  EXPECT_EQ(NextReport(c), "2,1,0");
  // Row 24 is clamped to 20, where a line feed moves and scrolls nothing.
  EXPECT_EQ(NextReport(c), "20,5,0") << "row 20 is this screen's last row";
  EXPECT_EQ(Finish(c), 0);
  const std::string cleared = "\x1b[0;37;40m\x1b[2J\x1b[1;19r\x1b[H";
  EXPECT_EQ(c.shown.substr(0, cleared.size()), cleared);
}

// The size comes from the terminal itself through ioctl, so the width is still 60.
TEST(ConsoleOnPty, WithoutTermTheScreenStillFitsTheTerminal) {
  Child c = OnPty(
      [](int out) {
        unsetenv("TERM");
        DrawSample(out);
      },
      20, 60);
  EXPECT_EQ(NextReport(c), "60");
  EXPECT_EQ(Finish(c), 0);
}

}  // namespace
