// Tables of arguments, their parsed values and the exit codes they leave.
#include "parse_exit_value.h"

#include <gtest/gtest.h>

#include <string>

#include "split_command_tail.h"

namespace {

// A test name from a case's text: its letters and digits, with the row number to keep it unique.
std::string CaseName(size_t row, const char* text) {
  std::string name = "row" + std::to_string(row) + "_";
  for (const char* c = text; *c != 0; ++c) {
    if (isalnum(static_cast<unsigned char>(*c))) name += *c;
    if (*c == '-') name += "minus";
    if (*c == '+') name += "plus";
  }
  return name;
}

struct ParseCase {
  const char* text;
  int32_t value;
  int exit_code;
};

// Rows show as their text in test listings, with control bytes escaped.
void PrintQuoted(const char* text, std::ostream* os) {
  *os << '"';
  for (const char* c = text; *c != 0; ++c) {
    unsigned char b = static_cast<unsigned char>(*c);
    if (b < 32 || b >= 127) {
      const char* digits = "0123456789abcdef";
      *os << "\\x" << digits[b >> 4] << digits[b & 15];
    } else {
      *os << *c;
    }
  }
  *os << '"';
}

void PrintTo(const ParseCase& c, std::ostream* os) { PrintQuoted(c.text, os); }

const ParseCase ParseCases[] = {
    // The exit-code table.
    {"62", 62, 62},
    {"1", 1, 1},
    {"255", 255, 255},
    {"256", 256, 0},
    {"300", 300, 44},
    {"999", 999, 231},
    {"-1", -1, 255},
    {"-62", -62, 194},
    {"-256", -256, 0},
    // Leading zeros, signs and trailing text.
    {"062", 62, 62},
    {"+7", 7, 7},
    {"7abc", 7, 7},
    {"6.9", 6, 6},
    {"0x10", 0, 0},
    {"1e3", 1, 1},
    {"abc", 0, 0},
    {"", 0, 0},
    {"-", 0, 0},
    {"+", 0, 0},
    {"+-5", 0, 0},
    {"-+5", 0, 0},
    {"--5", 0, 0},
    {"- 5", 0, 0},
    {"+ 62", 0, 0},
    // White space is exactly tab, LF, VT, FF, CR and blank.
    {"  62", 62, 62},
    {"\t\n\v\f\r 62", 62, 62},
    {" \t-62", -62, 194},
    {"\x08"
     "62",
     0, 0},
    {"\xa0"
     "62",
     0, 0},
    {"\xff"
     "62",
     0, 0},
    {"62\r", 62, 62},
    {"62 7", 62, 62},
    // Wrapping modulo 2^32.
    {"99999999999999999999", 1661992959, 255},
    {"4294967295", -1, 255},
    {"4294967296", 0, 0},
    {"4294967358", 62, 62},
    {"2147483647", 2147483647, 255},
    {"2147483648", INT32_MIN, 0},
    {"-2147483648", INT32_MIN, 0},
    {"-4294967295", 1, 1},
};

class ParseExitValueTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseExitValueTest, ParsesAndTakesLowByte) {
  const ParseCase& c = GetParam();
  EXPECT_EQ(ParseExitValue(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(ExitCodeOf(ParseExitValue(c.text)), c.exit_code) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseExitValueTest, testing::ValuesIn(ParseCases),
                         [](const testing::TestParamInfo<ParseCase>& info) {
                           return CaseName(info.index, info.param.text);
                         });

TEST(ParseExitValue, MissingArgumentIsEmpty) { EXPECT_EQ(ParseExitValue(nullptr), 0); }

// The whole decision from a raw tail, as the DOS program makes it: -1 stands for the message.
int Outcome(const std::string& tail) {
  std::string with_cr = tail + "\r";
  ArgumentList list;
  SplitCommandTail(with_cr.data(), with_cr.size(), list);
  if (list.count == 0) return 0;
  if (list.count >= 2) return -1;
  return ExitCodeOf(ParseExitValue(ArgumentAt(list, 0)));
}

struct TailCase {
  const char* tail;
  int outcome;
};

void PrintTo(const TailCase& c, std::ostream* os) { PrintQuoted(c.tail, os); }

const TailCase TailCases[] = {
    {"", 0},
    {" \t \t", 0},
    {" \t  \t62", 62},
    {"6 2", -1},
    {"1 2 3", -1},
    {"62 62 62 62", -1},
    {"\"6 2\"", 6},
    {"\"\" 62", 62},
    {"\"62\"7", -1},
    {"\"   62\"", 62},
    {"\"- 5\"", 0},
    {"\"62", 62},
    {"99999999999999999999", 255},
};

class TailOutcomeTest : public testing::TestWithParam<TailCase> {};

TEST_P(TailOutcomeTest, SplitCountParse) {
  EXPECT_EQ(Outcome(GetParam().tail), GetParam().outcome) << '"' << GetParam().tail << '"';
}

INSTANTIATE_TEST_SUITE_P(Cases, TailOutcomeTest, testing::ValuesIn(TailCases),
                         [](const testing::TestParamInfo<TailCase>& info) {
                           return CaseName(info.index, info.param.tail);
                         });

}  // namespace
