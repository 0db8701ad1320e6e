// DOSVER: makes DOS report another version to the programs that ask from now on (int 21h
// AH=30h), as DOSBox's VER SET does, for the start-up tests on the kernels, whose shells have no
// VER SET. Usage: DOSVER major minor [exit code]. The first use stays resident with a hook on
// int 21h that answers AH=30h and passes everything else on; a later one finds that hook behind
// the vector and changes its answer. The exit code (0 when none) lets a batch keep its
// errorlevel: DOSVER 2 0 %ERRORLEVEL%. Exit code 255 for arguments it cannot read.
#include "far_memory.h"
#include "resident.h"
#include "start.h"
#include "tool_io.h"
#include "vectors.h"

extern "C" {
extern const char version_mark[6];
extern uint16_t version_answer;
extern const char VersionHook[];
extern FarAddress version_previous;
}

namespace {

// Reads up to `count` decimal numbers separated by blanks; gives how many it read.
size_t Numbers(const char* text, unsigned* numbers, size_t count) {
  size_t read = 0;
  while (*text != 0 && read < count) {
    while (*text == ' ') ++text;
    if (*text < '0' || *text > '9') break;
    unsigned value = 0;
    while (*text >= '0' && *text <= '9') value = value * 10 + (*text++ - '0');
    numbers[read++] = value;
  }
  return read;
}

// The hook that the vector points at, when it is DOSVER's: its segment, else 0.
uint16_t ResidentHook() {
  FarAddress vector = GetVector(0x21);
  uint16_t mark = static_cast<uint16_t>(vector.offset - sizeof version_mark - 2);
  for (size_t i = 0; i < sizeof version_mark; ++i)
    if (PeekByte(vector.segment, static_cast<uint16_t>(mark + i)) != version_mark[i]) return 0;
  return vector.segment;
}

}  // namespace

int main() {
  char text[32];
  ToolArguments(text, sizeof text);
  unsigned numbers[3] = {0, 0, 0};
  if (Numbers(text, numbers, 3) < 2) return 255;
  uint16_t answer = static_cast<uint16_t>(numbers[1] << 8 | (numbers[0] & 0xFF));
  uint8_t code = static_cast<uint8_t>(numbers[2]);
  uint16_t resident = ResidentHook();
  if (resident != 0) {
    PokeWord(resident, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&version_answer)), answer);
    return code;
  }
  version_answer = answer;
  version_previous = GetVector(0x21);
  SetVector(0x21, {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(VersionHook)), CodeSegment()});
  StayResident(code, ImageParagraphs());
}
