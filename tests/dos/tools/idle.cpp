// IDLE: counts the idle calls of the programs that run after it. `IDLE answer` stays resident on
// int 2Fh and int 28h and answers int 2Fh AX=1680h (give up the time slice) as a multitasking
// host does; `IDLE pass` counts it and passes it on, so that the program sees what DOS answers;
// `IDLE halt` answers it, and passes int 28h on, after a HLT, as DOS idle drivers do, which lets
// an emulator such as qemu idle its processor. A second word `windows` (`IDLE answer windows`)
// also answers int 2Fh AX=1600h as Windows's enhanced mode does, so that the program knows a
// multitasker is there. `IDLE report FILE` appends the resident copy's counts to FILE, as
// "1680=N 28=M" and CR LF (exit code 1 when none is resident).
#include "far_memory.h"
#include "gate.h"
#include "resident.h"
#include "start.h"
#include "tool_io.h"
#include "vectors.h"

extern "C" {
extern const char IdleMultiplexStub[];
extern const char IdleDosIdleStub[];
extern FarAddress idle_previous_2f;
extern FarAddress idle_previous_28;
extern uint8_t idle_mode;
extern uint8_t idle_windows;
}

namespace {

// Whether the first word of `text` is `word`; `rest` is then what follows its blank.
bool Is(const char* text, const char* word, const char** rest = nullptr) {
  while (*word != 0 && *text == *word) ++text, ++word;
  if (*word != 0 || (*text != 0 && *text != ' ')) return false;
  if (rest != nullptr) *rest = *text == ' ' ? text + 1 : text;
  return true;
}

FarAddress Stub(const char* stub) {
  return {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(stub)), CodeSegment()};
}

int Report(const char* file) {
  DosRegs regs{};
  regs.eax = 0xD700;
  CallInterrupt(0x2F, regs);
  if (static_cast<uint8_t>(regs.eax) != 0xFF) return 1;
  char line[40];
  size_t n = 0;
  const char* names[2] = {"1680=", " 28="};
  for (int i = 0; i < 2; ++i) {
    for (const char* c = names[i]; *c != 0; ++c) line[n++] = *c;
    uint16_t at = static_cast<uint16_t>(regs.ebx + 4 * i);
    unsigned count = PeekWord(regs.es, at) | static_cast<unsigned>(PeekWord(regs.es, at + 2)) << 16;
    n += DecimalText(count, line + n);
  }
  line[n++] = '\r';
  line[n++] = '\n';
  return AppendToFile(file, line, static_cast<uint16_t>(n)) ? 0 : 1;
}

}  // namespace

int main() {
  char arguments[128];
  ToolArguments(arguments, sizeof arguments);
  const char* rest = nullptr;
  if (Is(arguments, "report", &rest)) return *rest == 0 ? 2 : Report(rest);
  if (Is(arguments, "pass", &rest))
    idle_mode = 1;
  else if (Is(arguments, "halt", &rest))
    idle_mode = 2;
  else if (!Is(arguments, "answer", &rest))
    return 2;
  if (Is(rest, "windows"))
    idle_windows = 1;
  else if (*rest != 0)
    return 2;
  idle_previous_2f = GetVector(0x2F);
  idle_previous_28 = GetVector(0x28);
  SetVector(0x2F, Stub(IdleMultiplexStub));
  SetVector(0x28, Stub(IdleDosIdleStub));
  StayResident(0, ImageParagraphs());
}
