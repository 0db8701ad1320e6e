// Text values in the string space.
#include "text.h"

#include "fatal_report.h"

Text TextOf(const char* s) {
  size_t n = 0;
  while (s[n] != 0) ++n;
  return Text{s, n};
}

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

size_t MarkSpace(const TextSpace& space) { return space.used; }

void ReleaseSpace(TextSpace& space, size_t mark) { space.used = mark; }
