// The editing keys, the modes and the 255-character limit, as key sequences and resulting lines.
#include "line_editor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

const std::map<std::string, Key> Named = {
    {"Enter", 13},
    {"Bs", 8},
    {"Tab", 9},
    {"Esc", 27},
    {"Left", KeyLeft},
    {"Right", KeyRight},
    {"Home", KeyHome},
    {"End", KeyEnd},
    {"Del", KeyDel},
    {"Ins", KeyIns},
    {"Up", KeyUp},
    {"Down", KeyDown},
    {"CLeft", KeyCtrlLeft},
    {"CRight", KeyCtrlRight},
    {"CEnd", KeyCtrlEnd},
    {"CHome", KeyCtrlHome},
    {"CPgDn", KeyCtrlPgDn},
    {"F1", KeyF1},
    {"F10", KeyF10},
    {"F11", KeyF11},
    {"F12", KeyF12},
    {"Break", KeyCtrlBreak},
};

// Plain characters stand for themselves; {Name} is a named key, {^X} a Ctrl-letter.
std::vector<Key> Keys(const std::string& s) {
  std::vector<Key> keys;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '{') {
      keys.push_back(static_cast<unsigned char>(s[i]));
      continue;
    }
    size_t end = s.find('}', i);
    std::string name = s.substr(i + 1, end - i - 1);
    keys.push_back(name[0] == '^' ? static_cast<Key>(name[1] - '@') : Named.at(name));
    i = end;
  }
  return keys;
}

struct Outcome {
  std::string text;
  int cursor;
  bool insert;
  // The effect of the last key alone, while bell stays set once any key has rung or been refused.
  KeyEffect last;
  bool bell;
};

Outcome Edit(const std::string& keys) {
  LineEdit line;
  StartLine(line);
  Outcome o{"", 0, false, KeyEdited, false};
  // Keys go in singly and none ends the loop, so an Enter is seen in `last` only when it comes
  // last.
  for (Key k : Keys(keys)) {
    o.last = ApplyKey(line, k);
    if (o.last == KeyBell || o.last == KeyTooLong) o.bell = true;
  }
  o.text = std::string(line.text, line.length);
  o.cursor = line.cursor;
  o.insert = line.insert;
  return o;
}

struct EditCase {
  const char* keys;
  const char* text;
  int cursor;
  bool insert;
  bool bell;
};

const EditCase Edits[] = {
    {"yes", "yes", 3, false, false},
    {"abc{Home}x", "xbc", 1, false, false},            // overwrite mode at the start
    {"abc{Home}{Ins}x", "xabc", 1, true, false},       // insert mode pushes right
    {"abc{Home}{^R}x{^R}y", "xybc", 2, false, false},  // Ctrl-R toggles as Ins does
    {"abc{Bs}", "ab", 2, false, false},
    {"abc{Home}{Bs}", "bc", 0, false, false},  // at the start: the character under it
    {"abc{Left}{Del}", "ab", 2, false, false},
    {"abc{Del}", "abc", 3, false, false},  // at the end: nothing
    {"abc{Left}{Left}{Left}{Left}", "abc", 0, false, false},
    {"ab{Right}", "ab ", 3, false, false},    // at the end: types a blank
    {"ab{^]}{^\\}", "ab", 2, false, false},   // Ctrl-] and Ctrl-\ move
    {"abc{^K}{^N}", "abc", 3, false, false},  // Ctrl-K home, Ctrl-N end
    {"one two{CLeft}", "one two", 4, false, false},
    {"one two{CLeft}{CLeft}{CLeft}", "one two", 0, false, false},
    {"one  two{Home}{CRight}", "one  two", 5, false, false},
    {"one{Home}{CRight}", "one", 3, false, false},
    {"a-b.c{^B}", "a-b.c", 4, false, false},  // punctuation separates words
    {"x-y{Home}{^F}", "x-y", 2, false, false},
    {"abcdef{Left}{Left}{Left}{CEnd}", "abc", 3, false, false},
    {"abc{Left}{^E}", "ab", 2, false, false},
    {"abc{Esc}", "", 0, false, false},
    {"abc{^U}n", "n", 1, false, false},
    {"ab{Tab}", "ab      ", 8, false, false},
    {"{Tab}{Tab}", "                ", 16, false, false},
    {"abcdefgh{Home}{Ins}{Tab}", "        abcdefgh", 8, true, false},
    {"{^A}{^D}{^O}{^P}{^Q}{^S}{^V}{^W}{^X}{^Y}{^Z}", "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a",
     11, false, false},
    {"ab{^J}{^T}{F1}{F10}{F11}{F12}", "ab", 2, false, false},  // leave the line alone, no bell
    {"ab{Up}", "ab", 2, false, true},
    {"ab{Down}{CHome}{CPgDn}{^G}{^L}", "ab", 2, false, true},
    {"ab{Home}{Ins}{End}x", "abx", 3, false, false},  // End switches insert off
    {"ab{Home}{Ins}{F1}x", "xab", 1, true, false},    // F1 keeps the mode
    {"\xe9\xff", "\xe9\xff", 2, false, false},        // codes up to 255 are typed
};

TEST(LineEditor, EditingKeys) {
  for (const EditCase& c : Edits) {
    Outcome o = Edit(c.keys);
    EXPECT_EQ(o.text, c.text) << c.keys;
    EXPECT_EQ(o.cursor, c.cursor) << c.keys;
    EXPECT_EQ(o.insert, c.insert) << c.keys;
    EXPECT_EQ(o.bell, c.bell) << c.keys;
  }
}

TEST(LineEditor, EnterAcceptsAndCtrlCBreaks) {
  EXPECT_EQ(Edit("n{Enter}").last, KeyAccepted);
  // M is 77 - 64 = 13, the same code as Enter.
  EXPECT_EQ(Edit("n{^M}").last, KeyAccepted);
  EXPECT_EQ(Edit("y{^C}").last, KeyBroke);
  EXPECT_EQ(Edit("y{Break}").last, KeyBroke);
}

TEST(LineEditor, The256thCharacterRingsAndIsNotTaken) {
  Outcome full = Edit(std::string(255, 'a'));
  EXPECT_FALSE(full.bell);
  Outcome over = Edit(std::string(256, 'a'));
  EXPECT_EQ(over.text.size(), 255u);
  EXPECT_TRUE(over.bell);
  // Right at the end of the line types a blank, and a full line has no room for it.
  EXPECT_EQ(Edit(std::string(255, 'a') + "{Right}").text.size(), 255u);
  // From cursor 250 the tab needs 6 blanks (250 % 8 is 2). Five would fit, but they are taken back
  // when the sixth is refused.
  EXPECT_EQ(Edit(std::string(250, 'a') + "{Tab}").text.size(), 250u);  // the whole tab refused
  // In overwrite mode a full line still takes characters over existing ones.
  Outcome overwrite = Edit(std::string(255, 'a') + "{Home}bb");
  EXPECT_EQ(overwrite.text.substr(0, 3), "bba");
  EXPECT_FALSE(overwrite.bell);
  // Insert mode would have to push the last character out, so the b is refused and the first a
  // stays.
  EXPECT_EQ(Edit(std::string(255, 'a') + "{Home}{Ins}b").text[0], 'a');
  Outcome refused_right = Edit(std::string(255, 'a') + "{Ins}{Right}");
  EXPECT_TRUE(refused_right.bell);
  EXPECT_TRUE(refused_right.insert);  // a refused key changes nothing, not even the mode
}

TEST(LineEditor, GroupTooLongIsRefusedWhole) {
  LineEdit line;
  StartLine(line);
  std::vector<Key> start = Keys(std::string(250, 'a'));
  // The first 16 keys go in as one group and the rest singly; both ways must build the same line.
  ApplyKeyGroup(line, start.data(), 16);
  for (size_t i = 16; i < start.size(); ++i) ApplyKey(line, start[i]);
  // Stops the test here on a mismatch, because the counts below rest on 250.
  ASSERT_EQ(line.length, 250);
  std::vector<Key> group = Keys("bbbbbbbbb");  // 9 keys: 259 characters
  GroupEffect g = ApplyKeyGroup(line, group.data(), static_cast<int>(group.size()));
  EXPECT_TRUE(g.bell);
  // A refusal does not end the line; only the bell tells of it.
  EXPECT_EQ(g.end, KeyEdited);
  EXPECT_EQ(line.length, 250);
  // Five characters fill the line to exactly 255, and Enter needs no room of its own.
  std::vector<Key> fits = Keys("ccccc{Enter}");
  g = ApplyKeyGroup(line, fits.data(), static_cast<int>(fits.size()));
  EXPECT_EQ(g.end, KeyAccepted);
  EXPECT_EQ(line.length, 255);
}

TEST(LineEditor, GroupStopsAtEnterAndRingsForBadKeys) {
  LineEdit line;
  StartLine(line);
  // Up only rings, and that bell must still be reported when Enter ends the group.
  std::vector<Key> group = Keys("n{Up}{Enter}");
  GroupEffect g = ApplyKeyGroup(line, group.data(), static_cast<int>(group.size()));
  EXPECT_EQ(g.end, KeyAccepted);
  EXPECT_TRUE(g.bell);
  EXPECT_EQ(std::string(line.text, line.length), "n");
}

}  // namespace
