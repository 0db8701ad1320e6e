// Composing texts: the one place where a text can outgrow its limit or the string space.
#include "text_builder.h"

#include "fatal_report.h"

TextBuilder BeginText(TextSpace& space) { return TextBuilder{&space, space.base + space.used, 0}; }

// `where` is the composing statement, so that a report names it rather than this helper.
static void Grow(TextBuilder& b, const char* bytes, size_t count, const void* where) {
  if (count > TextLimit - b.length) RaiseFatalError(ErrorIllegalFunctionCall, where);
  TextSpace& s = *b.space;
  if (count > s.size - s.used - b.length) RaiseFatalError(ErrorOutOfStringSpace, where);
  for (size_t i = 0; i < count; ++i) b.start[b.length + i] = bytes[i];
  b.length += count;
}

NOINLINE void Append(TextBuilder& b, const char* bytes, size_t count) {
  Grow(b, bytes, count, CALLER);
}

NOINLINE void AppendText(TextBuilder& b, Text t) { Grow(b, t.data, t.length, CALLER); }

NOINLINE void AppendChar(TextBuilder& b, char c) { Grow(b, &c, 1, CALLER); }

Text EndText(TextBuilder& b) {
  b.space->used += b.length;
  return Text{b.start, b.length};
}
