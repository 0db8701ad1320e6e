// Process services on the host: the environment, the string space, failure addresses, the end.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/process.h"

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

long EnvironmentEntry(size_t* cursor, char* out, size_t capacity) {
  if (environ == nullptr || environ[*cursor] == nullptr) return -1;
  const char* entry = environ[(*cursor)++];
  size_t length = std::strlen(entry);
  std::memcpy(out, entry, length < capacity ? length : capacity);
  return static_cast<long>(length);
}

SpaceBytes StringSpace() {
  static size_t size = 0;
  if (size == 0) size = ChosenSpaceSize();
  return SpaceBytes{space_bytes, size};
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
