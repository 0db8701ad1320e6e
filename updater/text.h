// Text values: views into one arena of string space.
#pragma once
#include <cstddef>

// No text value grows beyond this many characters.
constexpr size_t TextLimit = 32767;

struct Text {
  const char* data;
  size_t length;
};

// CR LF: script lines are joined with it, and every line on the console or in a file ends with it.
extern const Text LineBreak;

// The string space: texts are laid end to end from `base`; `used` is the top.
struct TextSpace {
  char* base;
  size_t size;
  size_t used;
};

Text TextOf(const char* nul_terminated);

// Scratch texts are given back by resetting the top to a mark taken before them.
size_t MarkSpace(const TextSpace& space);
void ReleaseSpace(TextSpace& space, size_t mark);
