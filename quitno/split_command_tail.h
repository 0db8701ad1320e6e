// Splitting a raw command tail into the program's arguments.
#pragma once
#include <cstddef>
#include <cstdint>

// The arguments of one tail in order of appearance, each closed by a NUL in `text`.
struct ArgumentList {
  // A tail holds at most 127 bytes: at most 64 arguments, and the arguments with their NULs
  // never need more than one byte beyond the tail.
  static constexpr size_t TextSize = 256;
  static constexpr size_t MaxArguments = TextSize / 2;
  uint16_t count;
  uint16_t used;                 // bytes of `text` taken
  uint8_t start[MaxArguments];  // where each argument begins in `text`
  char text[TextSize];
};

// Splits the `length` bytes of `tail`: the bytes after the program name through the closing CR.
// Bytes and arguments beyond the list's room are dropped.
void SplitCommandTail(const char* tail, size_t length, ArgumentList& arguments);

// The argument numbered `index` from 0, or nullptr when there is no such argument.
inline const char* ArgumentAt(const ArgumentList& arguments, size_t index) {
  return index < arguments.count ? arguments.text + arguments.start[index] : nullptr;
}
