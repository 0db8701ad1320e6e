// How DOS spells names: capitals for small letters only, and the two wildcards.
#pragma once
#include <cstddef>

inline char Capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline bool HasWildcard(const char* s, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (s[i] == '*' || s[i] == '?') return true;
  return false;
}
