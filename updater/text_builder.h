// A text being composed at the top of the string space, by a single open builder at a time.
#pragma once
#include "text.h"

struct TextBuilder {
  TextSpace* space;
  char* start;
  size_t length;
};

TextBuilder BeginText(TextSpace& space);
// Grow the text; "Illegal function call" past TextLimit, "Out of string space" when the space is
// full.
void Append(TextBuilder& builder, const char* bytes, size_t count);
void AppendText(TextBuilder& builder, Text text);
void AppendChar(TextBuilder& builder, char c);
Text EndText(TextBuilder& builder);
