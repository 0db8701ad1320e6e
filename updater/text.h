// Text values: views into one arena of string space, filled by a single open builder at a time.
#pragma once
#include <cstddef>

// No text value grows beyond this many characters.
constexpr size_t TextLimit = 32767;

struct Text {
  const char* data;
  size_t length;
};

// The string space: texts are laid end to end from `base`; `used` is the top.
struct TextSpace {
  char* base;
  size_t size;
  size_t used;
};

// A text being composed at the top of the space.
struct TextBuilder {
  TextSpace* space;
  char* start;
  size_t length;
};

Text TextOf(const char* nul_terminated);

TextBuilder BeginText(TextSpace& space);
// Grow the text; "Illegal function call" past TextLimit, "Out of string space" when the space is
// full.
void Append(TextBuilder& builder, const char* bytes, size_t count);
void AppendText(TextBuilder& builder, Text text);
void AppendChar(TextBuilder& builder, char c);
Text EndText(TextBuilder& builder);

// Scratch texts are given back by resetting the top to a mark taken before them.
size_t MarkSpace(const TextSpace& space);
void ReleaseSpace(TextSpace& space, size_t mark);
