// FAILDISK: makes the BIOS refuse every write to one disk from now on, as a failing drive
// does, for the reports of a disk whose commands fail. Usage: FAILDISK drive status, both in
// hexadecimal: the BIOS drive number (00h for A:, 01h for B:, 80h for the first hard disk) and
// the status byte the refusal gives in AH (01h: bad command). It stays resident with a hook on
// int 13h that fails AH=03h, 0Bh and 43h on that drive with the carry set and passes the rest
// on. Exit code 255 for arguments it cannot read.
#include "far_memory.h"
#include "resident.h"
#include "start.h"
#include "tool_io.h"
#include "vectors.h"

extern "C" {
extern uint8_t fail_drive;
extern uint8_t fail_status;
extern const char FailHook[];
extern FarAddress fail_previous;
}

namespace {

// One hexadecimal number from `text` at `at`, which moves past it and the blanks after it.
bool Hex(const char* text, size_t& at, unsigned& value) {
  size_t start = at;
  value = 0;
  for (;; ++at) {
    char c = text[at];
    int digit = c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f'
                                                     ? (c | 0x20) - 'a' + 10 : -1;
    if (digit < 0) break;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  while (text[at] == ' ') ++at;
  return at > start && value <= 0xFF;
}

}  // namespace

int main() {
  char text[32];
  ToolArguments(text, sizeof text);
  size_t at = 0;
  unsigned drive = 0, status = 0;
  if (!Hex(text, at, drive) || !Hex(text, at, status) || text[at] != 0) return 255;
  fail_drive = static_cast<uint8_t>(drive);
  fail_status = static_cast<uint8_t>(status);
  fail_previous = GetVector(0x13);
  SetVector(0x13, {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(FailHook)), CodeSegment()});
  StayResident(0, ImageParagraphs());
}
