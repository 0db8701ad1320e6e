// The pause on a real pty: what ends it and what it leaves for the next read.
#include <gtest/gtest.h>

#include "console_child_test.h"
#include "platform/console.h"

namespace {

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

}  // namespace
