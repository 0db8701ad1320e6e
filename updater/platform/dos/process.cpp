// DOS process services: the environment block, the string space, code addresses, the end.
#include <cstdint>

#include "exit.h"
#include "far_memory.h"
#include "start.h"
#include "platform/console.h"
#include "dos_call.h"
#include "platform/process.h"

namespace {

// The stack keeps this much below the stack pointer that the string space is measured from.
constexpr uintptr_t StackReserve = 4096;
// The environment block is at most 32 KiB.
constexpr uint16_t EnvironmentMax = 0x8000;

// The program segment prefix of a .COM program starts its one segment.
uint16_t EnvironmentSegment() { return PeekWord(CodeSegment(), 0x2C); }

uint16_t EntryLength(uint16_t segment, uint16_t at) {
  uint16_t n = 0;
  while (at + n < EnvironmentMax && PeekByte(segment, static_cast<uint16_t>(at + n)) != 0) ++n;
  return n;
}

}  // namespace

long EnvironmentEntry(size_t* cursor, char* out, size_t capacity) {
  uint16_t segment = EnvironmentSegment();
  uint16_t at = static_cast<uint16_t>(*cursor);
  if (segment == 0 || at >= EnvironmentMax || PeekByte(segment, at) == 0) return -1;
  uint16_t length = EntryLength(segment, at);
  for (uint16_t i = 0; i < length && i < capacity; ++i)
    out[i] = static_cast<char>(PeekByte(segment, static_cast<uint16_t>(at + i)));
  *cursor = static_cast<size_t>(at) + length + 1;
  return length;
}

// From the end of the BSS up to 4 KiB below the top of the memory the program owns: the stack
// pointer DOS handed over, or the end of a memory block smaller than 64 KiB.
SpaceBytes StringSpace() {
  uintptr_t base = ProgramEnd();
  uintptr_t stack = MemoryTop();
  size_t size = stack > base + StackReserve ? stack - StackReserve - base : 0;
  return SpaceBytes{_end, size};
}

void CodeAddress(const void* where, unsigned* block, unsigned* offset) {
  *block = CodeSegment();
  *offset = NearOffset(where);
}

// Too little memory for the BSS and the stack: the fatal report cannot run, so one line says it.
extern "C" void ShortOfMemory() {
  static const char NoMemory[] = "Not enough memory\r\n";
  ExitWithReport(255, NoMemory, sizeof NoMemory - 1);
}

void EndProcess(int exit_code) {
  ConsoleFinish();
  DosCall(static_cast<uint16_t>(0x4C00 | (exit_code & 0xFF)));
  for (;;) {
  }
}
