// The game directory from the DROMIKA value, and the exact-name rule for environment entries.
#include "game_directory.h"

#include <gtest/gtest.h>

#include <string>

#include "environment.h"

namespace {

struct DirectoryCase {
  const char* value;
  const char* directory;
};

const DirectoryCase Directories[] = {
    {"C:\\DOORS\\", "C:\\DOORS\\"},
    {"C:\\DOORS", "C:\\"},
    {"DOORS", ""},
    {"C:\\DOORS\\NOTES.TXT", "C:\\DOORS\\"},
    {"C:\\BBS\\DOORS\\GAMES", "C:\\BBS\\DOORS\\"},
    {"\\", "\\"},
    {"C:DOORS", ""},
    {"C:/DOORS/", ""},
    {" C:\\DOORS\\", " C:\\DOORS\\"},
    {"   ", ""},
    {"c:\\doors\\x=y", "c:\\doors\\"},
};

TEST(DeriveGameDirectory, EveryExample) {
  for (const DirectoryCase& c : Directories) {
    Text d = DeriveGameDirectory(TextOf(c.value));
    EXPECT_EQ(std::string(d.data, d.length), c.directory) << c.value;
  }
}

struct EntryCase {
  const char* entry;
  // Offset of the first byte after the equals sign, 7 + 1 = 8 for DROMIKA, even if the value is
  // empty; -1 if the name differs, in case too.
  long value_start;
};

const EntryCase Entries[] = {
    {"DROMIKA=C:\\DOORS\\", 8}, {"DROMIKA=", 8},      {"DROMIKA==x", 8},
    {"dromika=C:\\", -1},       {"Dromika=C:\\", -1}, {"DROMIKAX=C:\\", -1},
    {"DROMIKA =C:\\", -1},      {"DROMIK=C:\\", -1},  {"DROMIKA", -1},
    {"PATH=DROMIKA=", -1},
};

TEST(EntryValueStart, MatchesOnlyTheExactName) {
  for (const EntryCase& c : Entries) {
    std::string e = c.entry;
    EXPECT_EQ(EntryValueStart(e.data(), e.size(), "DROMIKA"), c.value_start) << c.entry;
  }
}

}  // namespace
