// Windows process services: the environment block, the string space, code offsets, the end.
#include <windows.h>

#include "environment.h"
#include "platform/console.h"
#include "platform/process.h"
#include "text_builder.h"

// The linker's mark at the start of the program image.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

constexpr size_t SpaceSize = 256 * 1024;

char space_bytes[SpaceSize];

size_t LengthOf(const char* entry) {
  size_t n = 0;
  while (entry[n] != 0) ++n;
  return n;
}

}  // namespace

// The block holds "NAME=VALUE" entries, each closed by a NUL, and ends with an empty one.
Text EnvironmentValue(TextSpace& space, const char* name) {
  char* block = GetEnvironmentStringsA();
  Text value{"", 0};
  for (const char* entry = block; entry != nullptr && *entry != 0;) {
    size_t length = LengthOf(entry);
    long start = EntryValueStart(entry, length, name);
    if (start >= 0) {
      TextBuilder builder = BeginText(space);
      Append(builder, entry + start, length - static_cast<size_t>(start));
      value = EndText(builder);
      break;
    }
    entry += length + 1;
  }
  if (block != nullptr) FreeEnvironmentStringsA(block);
  return value;
}

TextSpace ProcessTextSpace() { return TextSpace{space_bytes, SpaceSize, 0}; }

// The offset from the image's start, which stays the same wherever Windows loads the image.
void CodeAddress(const void* where, unsigned* block, unsigned* offset) {
  uintptr_t at = reinterpret_cast<uintptr_t>(where) - reinterpret_cast<uintptr_t>(&__ImageBase);
  *block = 0x1000 + static_cast<unsigned>((at >> 16) & 0xEFFF);
  *offset = static_cast<unsigned>(at & 0xFFFF);
}

void EndProcess(int exit_code) {
  ConsoleFinish();
  ExitProcess(static_cast<UINT>(exit_code & 0xFF));
}
