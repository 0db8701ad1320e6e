// Exact bytes of the composed scripts for several game directories.
#include "door_scripts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Str(Text t) { return std::string(t.data, t.length); }

struct Table {
  std::vector<char> bytes = std::vector<char>(256 * 1024);
  TextSpace space{bytes.data(), bytes.size(), 0};
  ScriptTable table;
  explicit Table(const std::string& game_directory) {
    table = BuildScriptTable(space, Text{game_directory.data(), game_directory.size()});
  }
};

std::string DoorLoop(const std::string& d) {
  const char* lines[] = {"@ECHO OFF",
                         "",
                         nullptr,
                         "",
                         ":START",
                         "",
                         "DORVAN NODE=%1",
                         "",
                         "IF ERRORLEVEL 99 GOTO BYE",
                         "IF ERRORLEVEL 8 GOTO END",
                         "IF ERRORLEVEL 5 GOTO TIRKA",
                         "IF ERRORLEVEL 4 GOTO MUFE",
                         "IF ERRORLEVEL 3 GOTO CRAPS",
                         "IF ERRORLEVEL 2 GOTO BLACKJACK",
                         "IF ERRORLEVEL 1 GOTO GASTU",
                         "",
                         "GOTO END",
                         "",
                         ":TIRKA",
                         "TIRKA NODE=%1 FAST",
                         "GOTO START",
                         "",
                         ":MUFE",
                         "MUFE NODE=%1 FAST",
                         "GOTO START",
                         "",
                         ":CRAPS",
                         "ZANTIRO NODE=%1 FAST",
                         "GOTO START",
                         "",
                         ":BLACKJACK",
                         "PELMO NODE=%1 FAST",
                         "GOTO START",
                         "",
                         ":GASTU",
                         "GASTU NODE=%1 FAST",
                         "GOTO START",
                         "",
                         ":BYE",
                         "REM Set this error level to 62 for GAP BBS or 1 for Wildcat",
                         "REM to prevent 'LOST CARRIER' from showing up in the Caller Log...",
                         "QUITNO 62",
                         "",
                         ":END"};
  std::string out;
  for (const char* line : lines)
    out += (line ? std::string(line) : "IF EXIST " + d + "MINSLEFT.%1 DEL " + d + "MINSLEFT.%1") +
           "\r\n";
  return out;
}

const char* const kParams =
    "REM Passed Parameters: %1=PORT %2=USERBAUD %3=FILELIST %4=NODE %5=IRQ %6=BASE\r\n";

struct Upload {
  const char* name;
  const char* title;
  const char* command;
  size_t size;
};

const Upload kUploads[] = {
    {"EXTR1.BAT", "REM Xmodem 1K Receive", "DSZ portx %6,%5 ha both estimate 0 %2 rx -k %3", 161},
    {"EXTRF.BAT", "REM Xmodem1K-G Receive", "DSZ portx %6,%5 ha both estimate 0 %2 rx -k -g %3",
     165},
    {"EXTRG.BAT", "REM Y-modem G", "DSZ portx %6,%5 ha both estimate 0 %2 rb -k -g %3", 156},
    {"EXTRH.BAT", "REM HSLINK", "HSLINK -PI%5 -PB$%6 -E%2 -NU %3", 135},
    {"EXTRX.BAT", "REM Xmodem Receive", "DSZ portx %6,%5 ha both estimate 0 %2 rx %3", 155},
    {"EXTRY.BAT", "REM Ymodem Receive", "DSZ portx %6,%5 ha both estimate 0 %2 rb -k %3", 158},
    {"EXTRZ.BAT", "REM Zmodem Receive", "DSZ portx %6,%5 ha both estimate 0 %2 rz -m -r %3", 161},
};

class ScriptsFor : public testing::TestWithParam<std::string> {};

TEST_P(ScriptsFor, ComposeExactBytes) {
  const std::string& d = GetParam();
  Table t(d);
  const DoorScript& loop = t.table.entry[0];
  EXPECT_EQ(Str(loop.FileName), "RUNGAMES.BAT");
  EXPECT_EQ(Str(loop.FullPath), d + "RUNGAMES.BAT");
  EXPECT_EQ(Str(loop.FileBytes), DoorLoop(d));
  EXPECT_EQ(loop.FileBytes.length, 659 + 2 * d.size());
  EXPECT_EQ(Str(loop.Content) + "\r\n", Str(loop.FileBytes));
  for (int i = 1; i < ScriptCount; ++i) {
    const Upload& u = kUploads[i - 1];
    const DoorScript& s = t.table.entry[i];
    EXPECT_EQ(Str(s.FileName), u.name);
    EXPECT_EQ(Str(s.FullPath), d + u.name);
    EXPECT_EQ(Str(s.FileBytes),
              std::string("@ECHO OFF\r\n") + u.title + "\r\n" + kParams + u.command + "\r\n");
    EXPECT_EQ(s.FileBytes.length, u.size) << u.name;
  }
}

INSTANTIATE_TEST_SUITE_P(GameDirectories, ScriptsFor,
                         testing::Values("C:\\DOORS\\", "", "c:\\doors\\", " D:\\BBS\\GAMES\\",
                                         "\\", std::string(51, 'X') + "\\GAMES\\X\\"));

TEST(DoorLoop, WorkedExampleForDoors) {
  Table t("C:\\DOORS\\");
  std::string bytes = Str(t.table.entry[0].FileBytes);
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
  std::string bytes = Str(t.table.entry[0].FileBytes);
  EXPECT_EQ(bytes.size(), 779u);
  size_t start = bytes.find("IF EXIST ");
  EXPECT_EQ(bytes.find("\r\n", start) - start, 156u);
}

TEST(AllScripts, HoldNoTabsTrailingBlanksOrEndMarks) {
  Table t("C:\\DOORS\\");
  for (const DoorScript& s : t.table.entry) {
    std::string bytes = Str(s.FileBytes);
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
    EXPECT_EQ(Str(a.table.entry[i].FileBytes), Str(b.table.entry[i].FileBytes));
}

}  // namespace
