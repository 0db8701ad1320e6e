// Splitting a raw command tail into the program's arguments.
#pragma once
#include <cstddef>

// The arguments of one tail in order of appearance, each closed by a NUL in `text`.
struct ArgumentList {
  // A tail holds at most 127 bytes; its arguments and their NULs never need more than one byte
  // beyond that, so this leaves ample room.
  static constexpr size_t kTextSize = 256;
  char text[kTextSize];
  size_t used;
  size_t count;
};

// Splits the `length` bytes of `tail`: the bytes after the program name through the closing CR.
void SplitCommandTail(const char* tail, size_t length, ArgumentList& arguments);

// The argument numbered `index` from 0, or nullptr when there is no such argument.
const char* ArgumentAt(const ArgumentList& arguments, size_t index);
