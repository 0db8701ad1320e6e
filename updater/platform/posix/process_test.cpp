// Process services on the host: the environment lookup, the string space and its size, the
// failure address and the end of the process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/process.h"

extern "C" char** environ;
extern "C" const char __executable_start[];

namespace {

template <typename Check>
int InChild(Check check) {
  pid_t pid = fork();
  if (pid == 0) {
    int none = open("/dev/null", O_RDWR);
    dup2(none, 0);
    dup2(none, 1);
    _exit(check());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Lookup(char** entries, const char* name) {
  char** saved = environ;
  environ = entries;
  static char bytes[1024];
  TextSpace space{bytes, sizeof bytes, 0};
  Text value = EnvironmentValue(space, name);
  environ = saved;
  return std::string(value.data, value.length);
}

TEST(EnvironmentValue, TheFirstEntryWithExactlyThatName) {
  char e1[] = "dromika=C:\\SMALL\\", e2[] = "DROMIKAX=C:\\LONGER\\", e3[] = "DROMIKA =C:\\BLANK\\",
       e4[] = "DROMIKA= C:\\DOORS\\=x ", e5[] = "DROMIKA=C:\\SECOND\\", e6[] = "EMPTY=";
  char* entries[] = {e1, e2, e3, e4, e5, e6, nullptr};
  EXPECT_EQ(Lookup(entries, "DROMIKA"), " C:\\DOORS\\=x ");
  EXPECT_EQ(Lookup(entries, "EMPTY"), "");
  EXPECT_EQ(Lookup(entries, "MISSING"), "");
  char* none[] = {nullptr};
  EXPECT_EQ(Lookup(none, "DROMIKA"), "");
}

TEST(EnvironmentValue, TheValueLiesInTheSpace) {
  char entry[] = "DROMIKA=C:\\DOORS\\";
  char* entries[] = {entry, nullptr};
  char** saved = environ;
  environ = entries;
  char bytes[64];
  TextSpace space{bytes, sizeof bytes, 3};
  Text value = EnvironmentValue(space, "DROMIKA");
  environ = saved;
  EXPECT_EQ(value.data, bytes + 3);
  EXPECT_EQ(space.used, 3 + value.length);
}

// A value longer than a text may be ends the run with the fatal report.
TEST(EnvironmentValue, AnOversizeValueEndsTheRun) {
  int code = InChild([] {
    setenv("DROMIKA", std::string(40000, 'D').c_str(), 1);
    TextSpace space = ProcessTextSpace();
    EnvironmentValue(space, "DROMIKA");
    return 0;
  });
  EXPECT_EQ(code, 255);
}

struct SpaceCase {
  const char* setting;  // nullptr: not set
  size_t size;
};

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

TEST(ProcessTextSpace, SizedByUpdaterStringSpace) {
  for (const SpaceCase& c : SpaceSizes) {
    int code = InChild([&] {
      if (c.setting)
        setenv("UPDATER_STRING_SPACE", c.setting, 1);
      else
        unsetenv("UPDATER_STRING_SPACE");
      TextSpace space = ProcessTextSpace();
      std::memset(space.base, 'x', space.size);
      return space.size == c.size && space.used == 0 ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << (c.setting ? c.setting : "(not set)");
  }
}

TEST(CodeAddress, BlockAndOffsetFromTheImageStart) {
  unsigned block = 0, offset = 0;
  CodeAddress(__executable_start + 0x12345, &block, &offset);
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
  EXPECT_EQ(InChild([] {
              EndProcess(300);
              return 1;
            }),
            44);
}

}  // namespace
