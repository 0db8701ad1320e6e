// Text values in the string space.
#include "text.h"

const Text LineBreak = {"\r\n", 2};

Text TextOf(const char* s) {
  size_t n = 0;
  while (s[n] != 0) ++n;
  return Text{s, n};
}

size_t MarkSpace(const TextSpace& space) { return space.used; }

void ReleaseSpace(TextSpace& space, size_t mark) { space.used = mark; }
