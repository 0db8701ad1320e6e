// ARENA: runs a program with the chain of memory blocks damaged while it resizes its own block:
// the first int 21h AH=4Ah after the start finds the block's header without its signature, and
// the header is mended as soon as DOS has answered. Usage: ARENA FILE PROGRAM (PROGRAM with its
// extension, run with an empty command tail). Appends to FILE what DOS answered that resize,
// "4A=error NNNN" (AX) or "4A=done" or "4A=none" (no resize came), and CR LF, then exits with the
// program's exit code (254 when DOS could not run it, 253 for a usage error). DOS 3 or later.
#include "far_memory.h"
#include "tool_io.h"
#include "vectors.h"

extern "C" {
extern const char ArenaHookStub[];
extern FarAddress arena_previous;
extern uint8_t arena_armed, arena_fired;
extern uint16_t arena_answer, arena_flags;
}

namespace {

uint16_t Near(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)); }

// Leaves our block its first 64 KiB at most, so that the program gets the rest.
void KeepOneSegment() {
  uint16_t block = static_cast<uint16_t>(PeekWord(DataSegment(), 2) - DataSegment());
  ResizeOwnBlock(block > 0x1000 ? 0x1000 : block);
}

size_t Answer(char* line) {
  const char* text = !arena_fired ? "4A=none" : (arena_flags & 1) ? "4A=error " : "4A=done";
  size_t n = 0;
  while (*text != 0) line[n++] = *text++;
  if (arena_fired && (arena_flags & 1)) n += HexText(arena_answer, 4, line + n);
  line[n++] = '\r';
  line[n++] = '\n';
  return n;
}

}  // namespace

int main() {
  char arguments[128];
  size_t length = ToolArguments(arguments, sizeof arguments);
  size_t rest = SplitFirstWord(arguments, length);
  if (rest == 0) return 253;
  KeepOneSegment();
  arena_previous = GetVector(0x21);
  arena_armed = 1;
  SetVector(0x21, {Near(ArenaHookStub), CodeSegment()});
  int code = RunProgram(arguments + rest);
  SetVector(0x21, arena_previous);
  char line[24];
  AppendToFile(arguments, line, static_cast<uint16_t>(Answer(line)));
  return code < 0 ? 254 : code;
}
