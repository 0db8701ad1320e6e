// Process services on the host: the environment, the string space, failure addresses, the end.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "environment.h"
#include "platform/console.h"
#include "platform/process.h"
#include "text_builder.h"

extern "C" char** environ;
// The linker's mark at the first byte of the program image.
extern "C" const char __executable_start[];

namespace {

constexpr size_t DefaultSpace = 256 * 1024;
constexpr size_t LeastSpace = 1024;
constexpr size_t MostSpace = 16 * 1024 * 1024;

// The most that can be chosen; pages that a run never touches cost nothing.
char space_bytes[MostSpace];

// UPDATER_STRING_SPACE=<bytes> sizes the space, for trying what happens when it runs out.
size_t ChosenSpaceSize() {
  const char* chosen = getenv("UPDATER_STRING_SPACE");
  if (chosen == nullptr || chosen[0] < '0' || chosen[0] > '9') return DefaultSpace;
  char* end = nullptr;
  unsigned long long bytes = strtoull(chosen, &end, 10);
  if (*end != 0) return DefaultSpace;
  if (bytes < LeastSpace) return LeastSpace;
  return bytes > MostSpace ? MostSpace : static_cast<size_t>(bytes);
}

}  // namespace

Text EnvironmentValue(TextSpace& space, const char* name) {
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    size_t length = std::strlen(*entry);
    long start = EntryValueStart(*entry, length, name);
    if (start < 0) continue;
    TextBuilder value = BeginText(space);
    Append(value, *entry + start, length - static_cast<size_t>(start));
    return EndText(value);
  }
  return Text{"", 0};
}

TextSpace ProcessTextSpace() {
  static TextSpace space{nullptr, 0, 0};
  if (space.base == nullptr) space = TextSpace{space_bytes, ChosenSpaceSize(), 0};
  return space;
}

void CodeAddress(const void* where, unsigned* block, unsigned* offset) {
  uintptr_t at =
      reinterpret_cast<uintptr_t>(where) - reinterpret_cast<uintptr_t>(__executable_start);
  *block = 0x1000 + static_cast<unsigned>((at >> 16) & 0xEFFF);
  *offset = static_cast<unsigned>(at & 0xFFFF);
}

void EndProcess(int exit_code) {
  ConsoleFinish();
  exit(exit_code & 0xFF);
}
