// Process services on the host: the environment entries, the string space and its size, the
// failure address and the end of the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "in_child.h"
#include "platform/process.h"

// Puts made-up environments and settings in front of the process services and checks what comes
// back. The environment tests swap the global `environ` and restore it before their checks run;
// the tests of the string space and of the process end work through InChild, because a chosen size
// stays for the life of a process and EndProcess does not return.
extern "C" char** environ;
extern "C" const char __executable_start[];

namespace {

// Every entry in order, each as much of it as fits, then the end; the cursor starts at 0.
TEST(EnvironmentEntry, EachEntryInOrderThenTheEnd) {
  char e1[] = "DROMIKA=C:\\DOORS\\", e2[] = "EMPTY=", e3[] = "LONGER=ABCDEFGH";
  char* entries[] = {e1, e2, e3, nullptr};
  char** saved = environ;
  environ = entries;
  char out[32];
  size_t cursor = 0;
  long first = EnvironmentEntry(&cursor, out, sizeof out);
  std::string one(out, static_cast<size_t>(first));
  long second = EnvironmentEntry(&cursor, out, sizeof out);
  std::string two(out, static_cast<size_t>(second));
  // The dashes show that a capacity of 4 leaves the bytes after it alone.
  std::memset(out, '-', sizeof out);
  long third = EnvironmentEntry(&cursor, out, 4);
  std::string three(out, 8);
  long end = EnvironmentEntry(&cursor, out, sizeof out);
  long again = EnvironmentEntry(&cursor, out, sizeof out);
  environ = saved;
  EXPECT_EQ(one, "DROMIKA=C:\\DOORS\\");
  EXPECT_EQ(two, "EMPTY=");
  // The full length, 7 for "LONGER=" and 8 for the value, though only 4 bytes were copied: a
  // caller can tell that the entry was cut.
  EXPECT_EQ(third, 15);
  EXPECT_EQ(three, "LONG----");
  EXPECT_EQ(end, -1);
  EXPECT_EQ(again, -1);
}

TEST(EnvironmentEntry, NoEnvironmentHasNoEntries) {
  char** saved = environ;
  char* none[] = {nullptr};
  char out[4];
  size_t cursor = 0;
  environ = none;
  long empty = EnvironmentEntry(&cursor, out, sizeof out);
  environ = nullptr;
  cursor = 0;
  long missing = EnvironmentEntry(&cursor, out, sizeof out);
  environ = saved;
  EXPECT_EQ(empty, -1);
  EXPECT_EQ(missing, -1);
}

struct SpaceCase {
  const char* setting;  // nullptr: not set
  size_t size;
};

// Numbers out of range move to the nearest limit, so "10" gives 1024; a setting that is not digits
// alone, such as "4k", gives the default.
const SpaceCase SpaceSizes[] = {
    {nullptr, 256 * 1024},
    {"2048", 2048},
    {"10", 1024},
    {"0", 1024},
    {"99999999999", 16 * 1024 * 1024},
    {"abc", 256 * 1024},
    {"4k", 256 * 1024},
    {"", 256 * 1024},
    {"-5", 256 * 1024},
};

TEST(StringSpace, SizedByUpdaterStringSpace) {
  for (const SpaceCase& c : SpaceSizes) {
    // The parent must not call StringSpace before this, or each child would inherit the size
    // already chosen.
    int code = InChild([&] {
      if (c.setting)
        setenv("UPDATER_STRING_SPACE", c.setting, 1);
      else
        unsetenv("UPDATER_STRING_SPACE");
      SpaceBytes space = StringSpace();
      std::memset(space.base, 'x', space.size);
      return space.size == c.size ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << (c.setting ? c.setting : "(not set)");
  }
}

TEST(CodeAddress, BlockAndOffsetFromTheImageStart) {
  unsigned block = 0, offset = 0;
  CodeAddress(__executable_start + 0x12345, &block, &offset);
  // 12345h splits into 1 above the low 16 bits, added to 1000h, and 2345h below.
  EXPECT_EQ(block, 0x1001u);
  EXPECT_EQ(offset, 0x2345u);
  CodeAddress(__executable_start, &block, &offset);
  EXPECT_EQ(block, 0x1000u);
  EXPECT_EQ(offset, 0u);
}

TEST(EndProcess, ExitsWithTheLowEightBits) {
  EXPECT_EQ(InChild([] {
              EndProcess(255);
              return 1;
            }),
            255);
  // 300 is 12Ch, whose low byte 2Ch is 44; the 1 would show only if EndProcess returned.
  EXPECT_EQ(InChild([] {
              EndProcess(300);
              return 1;
            }),
            44);
}

}  // namespace
