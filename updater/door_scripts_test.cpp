// Exact bytes of the composed scripts for several game directories.
#include "door_scripts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Str(Text t) { return std::string(t.data, t.length); }

// Owns the memory that the table's texts lie in, so the texts are good only while the Table lives.
// bytes must stay declared before space, which takes its address during initialization.
struct Table {
  std::vector<char> bytes = std::vector<char>(256 * 1024);
  TextSpace space{bytes.data(), bytes.size(), 0};
  ScriptTable table;
  explicit Table(const std::string& game_directory) {
    table = BuildScriptTable(space, Text{game_directory.data(), game_directory.size()});
  }
};

const char* const Names[ScriptCount] = {"RUNGAMES.BAT", "EXTR1.BAT", "EXTRF.BAT", "EXTRG.BAT",
                                         "EXTRH.BAT",    "EXTRX.BAT", "EXTRY.BAT", "EXTRZ.BAT"};

// A file of the end-to-end suites' expected scripts: golden/empty for an empty game directory,
// golden/doors for C:\DOORS\.
std::string Golden(const char* which, const char* name) {
  // Binary mode keeps each \r\n as two bytes on platforms that would otherwise translate line
  // ends.
  std::ifstream file(std::string(GOLDEN_DIR) + "/" + which + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Only line 3 of the door loop holds the game directory, twice.
std::string Expected(const std::string& d, int index) {
  std::string bytes = Golden("empty", Names[index]);
  if (index > 0) return bytes;
  const std::string bare = "IF EXIST MINSLEFT.%1 DEL MINSLEFT.%1\r\n";
  size_t at = bytes.find(bare);
  EXPECT_NE(at, std::string::npos);
  if (at == std::string::npos) return bytes;
  return bytes.replace(at, bare.size(), "IF EXIST " + d + "MINSLEFT.%1 DEL " + d + "MINSLEFT.%1\r\n");
}

TEST(Golden, TheDoorsFilesAreTheEmptyOnesWithTheDirectoryInLine3) {
  for (int i = 0; i < ScriptCount; ++i)
    EXPECT_EQ(Golden("doors", Names[i]), Expected("C:\\DOORS\\", i)) << Names[i];
}

class ScriptsFor : public testing::TestWithParam<std::string> {};

TEST_P(ScriptsFor, ComposeExactBytes) {
  const std::string& d = GetParam();
  Table t(d);
  for (int i = 0; i < ScriptCount; ++i) {
    const DoorScript& s = t.table.entry[i];
    EXPECT_EQ(Str(s.file_name), Names[i]);
    EXPECT_EQ(Str(s.full_path), d + Names[i]);
    EXPECT_EQ(Str(s.file_bytes), Expected(d, i)) << Names[i];
    EXPECT_EQ(Str(s.content) + "\r\n", Str(s.file_bytes));
  }
  EXPECT_EQ(t.table.entry[0].file_bytes.length, 659 + 2 * d.size());
}

TEST(UploadScripts, SizesOfTheirFiles) {
  const size_t sizes[ScriptCount] = {659, 161, 165, 156, 135, 155, 158, 161};
  Table t("");
  for (int i = 0; i < ScriptCount; ++i) EXPECT_EQ(t.table.entry[i].file_bytes.length, sizes[i]);
}

// The odd ones show that the directory is used as given: empty, lower case, with a leading blank,
// a lone backslash, and one of 51 + 9 = 60 characters.
INSTANTIATE_TEST_SUITE_P(GameDirectories, ScriptsFor,
                         testing::Values("C:\\DOORS\\", "", "c:\\doors\\", " D:\\BBS\\GAMES\\",
                                         "\\", std::string(51, 'X') + "\\GAMES\\X\\"));

TEST(DoorLoop, WorkedExampleForDoors) {
  Table t("C:\\DOORS\\");
  std::string bytes = Str(t.table.entry[0].file_bytes);
  EXPECT_EQ(bytes.size(), 677u);
  EXPECT_EQ(bytes.substr(0, 22), "@ECHO OFF\r\n\r\nIF EXIST ");
  EXPECT_EQ(bytes.substr(11 + 2, 54 + 2),
            "IF EXIST C:\\DOORS\\MINSLEFT.%1 DEL C:\\DOORS\\MINSLEFT.%1\r\n");
  EXPECT_EQ(bytes.substr(bytes.size() - 6), ":END\r\n");
}

TEST(DoorLoop, SixtyCharacterDirectoryStaysOnOneLine) {
  std::string d = "C:\\" + std::string(56, 'A') + "\\";
  ASSERT_EQ(d.size(), 60u);
  Table t(d);
  std::string bytes = Str(t.table.entry[0].file_bytes);
  EXPECT_EQ(bytes.size(), 779u);
  size_t start = bytes.find("IF EXIST ");
  EXPECT_EQ(bytes.find("\r\n", start) - start, 156u);
}

TEST(AllScripts, HoldNoTabsTrailingBlanksOrEndMarks) {
  Table t("C:\\DOORS\\");
  for (const DoorScript& s : t.table.entry) {
    std::string bytes = Str(s.file_bytes);
    EXPECT_EQ(bytes.find('\t'), std::string::npos);
    EXPECT_EQ(bytes.find('\x1a'), std::string::npos);
    EXPECT_EQ(bytes.find(" \r\n"), std::string::npos);
    EXPECT_NE(bytes.substr(0, 2), "\r\n");
    EXPECT_NE(bytes.substr(bytes.size() - 4), "\r\n\r\n");
  }
}

TEST(AllScripts, RebuildGivesIdenticalBytes) {
  Table a("C:\\DOORS\\"), b("C:\\DOORS\\");
  for (int i = 0; i < ScriptCount; ++i)
    EXPECT_EQ(Str(a.table.entry[i].file_bytes), Str(b.table.entry[i].file_bytes));
}

}  // namespace
