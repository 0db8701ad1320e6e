// The memory functions GCC may call on its own; string instructions keep them a few bytes each.
#include <cstddef>

// DS and ES both hold the program's one segment, and the direction flag is kept clear.
extern "C" void* memcpy(void* to, const void* from, size_t count) {
  void* d = to;
  asm volatile("rep movsb" : "+D"(d), "+S"(from), "+c"(count) : : "memory");
  return to;
}

extern "C" void* memset(void* to, int value, size_t count) {
  void* d = to;
  asm volatile("rep stosb" : "+D"(d), "+c"(count) : "a"(value) : "memory");
  return to;
}

extern "C" void* memmove(void* to, const void* from, size_t count) {
  if (to <= from || static_cast<const char*>(from) + count <= to) return memcpy(to, from, count);
  // Overlap with the target above the source: copy from the top down.
  void* d = static_cast<char*>(to) + count - 1;
  const void* s = static_cast<const char*>(from) + count - 1;
  asm volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(count) : : "memory");
  return to;
}

extern "C" int memcmp(const void* a, const void* b, size_t count) {
  const unsigned char* p = static_cast<const unsigned char*>(a);
  const unsigned char* q = static_cast<const unsigned char*>(b);
  for (; count != 0; --count, ++p, ++q)
    if (*p != *q) return *p - *q;
  return 0;
}
