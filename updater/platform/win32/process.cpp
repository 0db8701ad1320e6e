// Windows process services: the environment block, the string space, code offsets, the end.
#include <windows.h>

#include "oem_text.h"
#include "platform/console.h"
#include "platform/process.h"

// The linker's mark at the start of the program image.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

constexpr size_t SpaceSize = 256 * 1024;
// UTF-16 units converted at a time, and the bytes they can give: two in a DOS code page, three
// in UTF-8 (the OEM code page where Windows is set to use UTF-8 throughout).
constexpr int ChunkUnits = 256;
constexpr int ChunkBytes = ChunkUnits * 3;

char space_bytes[SpaceSize];

size_t LengthOf(const wchar_t* entry) {
  size_t n = 0;
  while (entry[n] != 0) ++n;
  return n;
}

// Text reaches the core in the OEM code page, as on DOS. It is the code page that every new
// console starts in, so the one in which cmd reads RUNGAMES.BAT when the BBS runs it, whatever
// chcp did to the console UPDATER runs in; code page 437 serves UPDATER's own screen only. The
// file calls take the same bytes (SetFileApisToOEM, in ConsoleStart). A character that the code
// page lacks becomes "?", which no path takes.
int OemOf(const wchar_t* units, int count, char* out, int capacity) {
  bool lacking = false;
  return ToOem(units, count, out, capacity, &lacking);
}

// The entry as OEM bytes, as many as `capacity` holds; gives the count of all of them.
size_t CopyOem(const wchar_t* units, size_t count, char* out, size_t capacity) {
  char bytes[ChunkBytes];
  size_t total = 0;
  while (count > 0) {
    int piece = count < ChunkUnits ? static_cast<int>(count) : ChunkUnits;
    if (piece == ChunkUnits && IS_HIGH_SURROGATE(units[piece - 1])) --piece;  // keep pairs whole
    size_t made = static_cast<size_t>(OemOf(units, piece, bytes, sizeof bytes));
    for (size_t i = 0; i < made && total + i < capacity; ++i) out[total + i] = bytes[i];
    total += made;
    units += piece;
    count -= static_cast<size_t>(piece);
  }
  return total;
}

}  // namespace

// The block holds "NAME=VALUE" entries, each closed by a NUL, and ends with an empty one. It is
// read as Unicode, which is how Windows keeps it; the cursor counts its units.
long EnvironmentEntry(size_t* cursor, char* out, size_t capacity) {
  wchar_t* block = GetEnvironmentStringsW();
  if (block == nullptr) return -1;
  const wchar_t* entry = block + *cursor;
  long length = -1;
  if (*entry != 0) {
    size_t units = LengthOf(entry);
    length = static_cast<long>(CopyOem(entry, units, out, capacity));
    *cursor += units + 1;
  }
  FreeEnvironmentStringsW(block);
  return length;
}

SpaceBytes StringSpace() { return SpaceBytes{space_bytes, SpaceSize}; }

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
