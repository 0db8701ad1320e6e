// The answer field rules, one row per way of answering.
#include "answer_field.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FieldCase {
  const char* line;
  bool accepted;
  // Compared only when the row is accepted; refused rows carry "" as filler.
  const char* field;
};

// A quote opens a quoted field only as the first nonblank, so x"n" keeps both its quotes.
const FieldCase Fields[] = {
    {"", true, ""},
    {"y", true, "y"},
    {"Y", true, "Y"},
    {"yes", true, "yes"},
    {"n", true, "n"},
    {"N", true, "N"},
    {"   n  ", true, "n"},
    {"no", true, "no"},
    {"NO", true, "NO"},
    {"\"n\"", true, "n"},
    {"\" n\"", true, " n"},
    {"\"n", true, "n"},
    {"  \"n\"   ", true, "n"},
    {"\"n,y\"", true, "n,y"},
    {"x", true, "x"},
    {"n y", true, "n y"},
    {"   ", true, ""},
    {"n,y", false, ""},
    {",", false, ""},
    {"\"n\"x", false, ""},
    {"\"n\" x", false, ""},
    {"x\"n\"", true, "x\"n\""},
};

TEST(TakeAnswerField, EveryRow) {
  for (const FieldCase& c : Fields) {
    Text field{nullptr, 0};
    bool accepted = TakeAnswerField(TextOf(c.line), &field);
    EXPECT_EQ(accepted, c.accepted) << '[' << c.line << ']';
    // A refused line may still have set the field: "n"x stores n before the x is reached.
    if (accepted && c.accepted) {
      // The field points into the line with no NUL of its own, so its length must bound the copy.
      EXPECT_EQ(std::string(field.data, field.length), c.field) << '[' << c.line << ']';
    }
  }
}

}  // namespace
