// Keys typed on a real pty as the program reads them: PC key codes, one at a time, and
// type-ahead thrown away.
#include <gtest/gtest.h>

#include "console_child_test.h"
#include "platform/console.h"

namespace {

struct TypedKey {
  std::string bytes;
  Key key;
};

// Control keys arrive as their bytes: no signal for Ctrl-C or Ctrl-Z, no flow control for
// Ctrl-S and Ctrl-Q, Enter as CR.
TEST(ConsoleOnPty, KeysArriveAsPcCodes) {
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

}  // namespace
