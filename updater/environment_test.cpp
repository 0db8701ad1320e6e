// The environment lookup over the host's entries: the exact name, the value's place in the space,
// and the ends of a run for an entry that cannot be held.
#include "environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "in_child.h"

extern "C" char** environ;

namespace {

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

// The entry that matches is held whole at the top of the space before its value moves down, so
// the space must hold the name too; entries that do not match need no room.
TEST(EnvironmentValue, TheMatchingEntryMustFitTheSpace) {
  char big[] = "OTHER=0123456789012345678901234567890123456789", fits[] = "DROMIKA=C:\\DOORS\\";
  char* entries[] = {big, fits, nullptr};
  char bytes[17];
  int code = InChild([&] {
    environ = entries;
    TextSpace space{bytes, sizeof bytes, 0};
    return EnvironmentValue(space, "DROMIKA").length == 9 ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  code = InChild([&] {
    environ = entries;
    TextSpace space{bytes, sizeof bytes - 1, 0};
    EnvironmentValue(space, "DROMIKA");
    return 0;
  });
  EXPECT_EQ(code, 255);
}

// The name is matched whatever room is left, so that less room than "DROMIKA=" (even none) is
// "Out of string space" too, not an entry that seems to be missing, which would end the run with
// exit code 0.
TEST(EnvironmentValue, LessRoomThanTheNameStillFindsTheEntry) {
  char other[] = "PATH=C:\\DOS", fits[] = "DROMIKA=C:\\DOORS\\", empty[] = "DROMIKA=";
  char bytes[17];
  for (char* entry : {fits, empty}) {
    char* entries[] = {other, entry, nullptr};
    for (size_t room = 0; room <= 8; ++room) {
      int code = InChild([&] {
        environ = entries;
        TextSpace space{bytes, sizeof bytes, sizeof bytes - room};
        EnvironmentValue(space, "DROMIKA");
        return 0;
      });
      EXPECT_EQ(code, std::strlen(entry) > room ? 255 : 0) << entry << " with room " << room;
    }
  }
}

}  // namespace
