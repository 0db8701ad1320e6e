// 8.3 names: which host names DOS sees and how it spells them.
#include "dos_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The services with the standard library's strings, for comparing.
std::string Spelling(const std::string& name) {
  char out[64];
  return DosSpelling(name.c_str(), out, sizeof out) ? out : "(no room)";
}

// The expected answer of IsDosName for one host name.
struct NameCase {
  const char* name;
  bool dos;
};

// Lengths count bytes: a host name in UTF-8 is as long as its bytes.
const NameCase Names[] = {
    {"RUNGAMES.BAT", true},
    {"rungames.bat", true},
    {"Extr1.Bat", true},
    {"A", true},
    {"ABCDEFGH", true},
    {"ABCDEFGHI", false},
    {"A.B", true},
    {"A.BCD", true},
    {"A.BCDE", false},
    {"A.B.C", false},
    {".hidden", false},
    {"A.", false},
    {".", false},
    {"..", false},
    {"", false},
    {"MY DOORS", true},
    {"A+B", false},
    {"A;B", false},
    {"A,B", false},
    {"A=B", false},
    {"A[B]", false},
    {"A|B", false},
    {"A\"B", false},
    {"A<B", false},
    {"A*", false},
    {"A?", false},
    {"A:B", false},
    {"A\\B", false},
    {"A\tB", false},
    {"\xe9T\xe9.TXT", true},
    {"\xc3\xa9t\xc3\xa9.txt", true},
    {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.txt", false},
};

TEST(IsDosName, ValidEightThreeNamesOnly) {
  for (const NameCase& c : Names) EXPECT_EQ(IsDosName(c.name), c.dos) << c.name;
}

TEST(DosSpelling, CapitalsForSmallLettersOnly) {
  EXPECT_EQ(Spelling("Rungames.bat"), "RUNGAMES.BAT");
  EXPECT_EQ(Spelling("a_1-z~"), "A_1-Z~");
  // Bytes above 0x7f stay as they are: only a to z have capitals here.
  EXPECT_EQ(Spelling("\xe9t\xe9"), "\xe9T\xe9");
  char out[DosNameSize];
  EXPECT_TRUE(DosSpelling("extr1.bat", out, sizeof out));
  EXPECT_STREQ(out, "EXTR1.BAT");
  // Twelve characters and the closing zero fill the 13 bytes of DosNameSize exactly.
  EXPECT_TRUE(DosSpelling("namename.ext", out, sizeof out));
  // With a capacity of 12 the length equals the capacity, which already refuses the name.
  EXPECT_FALSE(DosSpelling("namename.ext", out, 12)) << "no room for the end";
}

TEST(IsDosNameOf, TheHostNameInDosSpelling) {
  EXPECT_TRUE(IsDosNameOf("Rungames.bat", "RUNGAMES.BAT"));
  EXPECT_TRUE(IsDosNameOf("RUNGAMES.BAT", "RUNGAMES.BAT"));
  // The host name ends first: the loop stops at index 11, where dos_name still has its T.
  EXPECT_FALSE(IsDosNameOf("rungames.ba", "RUNGAMES.BAT"));
  // Here dos_name ends first, and its zero differs from the T at index 11.
  EXPECT_FALSE(IsDosNameOf("rungames.bat", "RUNGAMES.BA"));
  // The two spellings match to the end, so only the closing IsDosName check, which refuses the
  // second dot, makes this false.
  EXPECT_FALSE(IsDosNameOf("rungames.bat.old", "RUNGAMES.BAT.OLD")) << "not a DOS name";
}

}  // namespace
