// Table of command tails and the arguments they split into.
#include "split_command_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks SplitCommandTail with a table of short tails, then with tails built in code to reach or
// pass the list's limits. Each row runs as its own parameterized test, which adds the closing CR,
// splits through Split and compares the whole vector, so a missing, extra or reordered argument
// fails. The last test passes a length shorter than its buffer.
struct SplitCase {
  const char* id;
  std::string tail;  // without the closing CR, which the test adds
  std::vector<std::string> arguments;
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.id; }

std::vector<std::string> Split(const std::string& tail_with_cr) {
  // Left uninitialized: the call below sets count on every path, but fills start and text only for
  // what it found, so nothing from count on may be read.
  ArgumentList list;
  SplitCommandTail(tail_with_cr.data(), tail_with_cr.size(), list);
  std::vector<std::string> out;
  for (size_t i = 0; i < list.count; ++i) out.push_back(ArgumentAt(list, i));
  EXPECT_EQ(ArgumentAt(list, list.count), nullptr);
  return out;
}

const SplitCase SplitCases[] = {
    {"empty tail", "", {}},
    {"blanks and tabs only", "  \t \t  ", {}},
    {"one number", "62", {"62"}},
    {"leading blanks and tabs", " \t  \t 62", {"62"}},
    {"trailing blanks", "62   \t", {"62"}},
    {"two arguments", "6 2", {"6", "2"}},
    {"three valid numbers", "1 2 3", {"1", "2", "3"}},
    {"separator runs count once", "  6 \t \t 2  ", {"6", "2"}},
    {"tab separates", "6\t2", {"6", "2"}},
    {"no other separators", "a,b;c=d/e", {"a,b;c=d/e"}},
    {"quoted blank", "\"6 2\"", {"6 2"}},
    {"quoted tab", "\"6\t2\"", {"6\t2"}},
    {"empty pair then number", "\"\" 62", {"62"}},
    {"empty pairs only", "\"\"\"\"  \"\"", {}},
    {"quoted then glued", "\"62\"7", {"62", "7"}},
    {"quote ends argument in progress", "ab\"cd\"", {"ab", "cd"}},
    {"quoted leading blanks", "\"  62\"", {"  62"}},
    {"quoted sign blank digit", "\"- 5\"", {"- 5"}},
    {"escaped quote outside", "\\\"62", {"\"62"}},
    {"escaped quote inside", "\"a\\\" b\"", {"a\" b"}},
    {"escaped quote does not open", "\\\"6 2", {"\"6", "2"}},
    {"escaped quote does not close", "\"6\\\" 2", {"6\" 2\r"}},
    {"plain backslash", "a\\b c\\", {"a\\b", "c\\"}},
    {"backslash before escape", "\\\\\"", {"\\\""}},
    {"unclosed run keeps CR", "\"62", {"62\r"}},
    {"unclosed run with blanks", "7 \" 6 2", {"7", " 6 2\r"}},
    {"high bytes are ordinary",
     "\xe9\xa0"
     "62",
     {"\xe9\xa0"
      "62"}},
};

class SplitCommandTailTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandTailTest, Splits) {
  EXPECT_EQ(Split(GetParam().tail + "\r"), GetParam().arguments) << GetParam().id;
}

std::string CaseName(const testing::TestParamInfo<SplitCase>& info) {
  std::string name;
  // GoogleTest accepts only letters, digits and underscores here and needs unique names, so ids
  // must differ in more than punctuation.
  for (const char* c = info.param.id; *c != 0; ++c) name += isalnum(*c) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitCommandTailTest, testing::ValuesIn(SplitCases), CaseName);

TEST(SplitCommandTail, LongestTailOfSingleCharacters) {
  std::string tail;
  // 63 pairs make 126 bytes, and the CR brings the tail to its 127-byte maximum.
  for (int i = 0; i < 63; ++i) tail += "7 ";
  std::vector<std::string> arguments = Split(tail + "\r");
  ASSERT_EQ(arguments.size(), 63u);
  for (const std::string& a : arguments) EXPECT_EQ(a, "7");
}

TEST(SplitCommandTail, LongestTailAsOneQuotedRun) {
  // 124 characters, two quotes and the CR again make 127 bytes.
  std::string inner(124, 'x');
  EXPECT_EQ(Split("\"" + inner + "\"\r"), std::vector<std::string>{inner});
}

TEST(SplitCommandTail, TailTooLongForTheListIsCutNotOverrun) {
  std::string tail;
  for (int i = 0; i < 300; ++i) tail += "7 ";
  std::vector<std::string> arguments = Split(tail + "\r");
  ASSERT_EQ(arguments.size(), ArgumentList::MaxArguments);
  for (const std::string& a : arguments) EXPECT_EQ(a, "7");
}

TEST(SplitCommandTail, ReadsNothingPastTheGivenLength) {
  const char bytes[] = "62\r 7 8";
  ArgumentList list;
  // Three bytes cover "62" and the CR; 7 and 8 lie beyond.
  SplitCommandTail(bytes, 3, list);
  ASSERT_EQ(list.count, 1u);
  EXPECT_STREQ(ArgumentAt(list, 0), "62");
}

}  // namespace
