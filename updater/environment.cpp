// Environment entries are matched by exact name: no case folding, no blanks before the equals sign.
#include "environment.h"

long EntryValueStart(const char* entry, size_t length, const char* name) {
  size_t i = 0;
  for (; name[i] != 0; ++i)
    if (i >= length || entry[i] != name[i]) return -1;
  if (i >= length || entry[i] != '=') return -1;
  return static_cast<long>(i + 1);
}
