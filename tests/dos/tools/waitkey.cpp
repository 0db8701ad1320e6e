// WAITKEY: discards the type-ahead, then waits at most the number of timer ticks given after
// the file name for a key to go down, the way a pause would see it, with the Ctrl-Break vectors
// taken over meanwhile. It appends to the file one line: "key HHHH" (the key word, taken from
// the buffer), "shift HH" (the shift-flag bits that went on), "break" (int 1Bh came) or "none",
// then the ticks waited and CR LF. As it begins to wait it shows "waiting TICKS" on standard
// output, which KEYS's \v can wait for. Usage: WAITKEY file ticks
#include "far_memory.h"
#include "gate.h"
#include "tool_io.h"
#include "vectors.h"

namespace {

uint16_t Ticks() { return PeekWord(0x40, 0x6C); }

// The BIOS marks a Ctrl-Break in bit 7 of 0040:0071 as well. FreeDOS looks at that bit too, so
// a break taken here is cleared there, or DOS would break off the batch after the tool ends.
void TakeBiosBreakFlag() { PokeByte(0x40, 0x71, PeekByte(0x40, 0x71) & 0x7F); }

uint16_t ReadKey() {
  DosRegs regs{};
  regs.eax = 0x1000;
  CallInterrupt(0x16, regs);
  return static_cast<uint16_t>(regs.eax);
}

size_t Append(char* to, size_t at, const char* text) {
  while (*text != 0) to[at++] = *text++;
  return at;
}

// Waits and describes in `line` what ended the wait; gives the line's length so far.
size_t Wait(unsigned limit, char* line, uint16_t& waited) {
  // Earlier type-ahead is discarded, so that a key reported is one that came during the wait.
  PokeWord(0x40, 0x1A, PeekWord(0x40, 0x1C));
  uint16_t start = Ticks();
  uint16_t tail = PeekWord(0x40, 0x1C);
  uint8_t flags = PeekByte(0x40, 0x17);
  for (;;) {
    waited = static_cast<uint16_t>(Ticks() - start);
    uint8_t now = PeekByte(0x40, 0x17);
    uint8_t went_on = now & ~flags & 0x0F;
    bool moved = PeekWord(0x40, 0x1C) != tail;
    // Read last: a Ctrl-Break puts its key in the buffer before int 1Bh comes.
    if (TakeCtrlBreakLatch()) {
      TakeBiosBreakFlag();
      return Append(line, 0, "break");
    }
    if (went_on != 0) return Append(line, 0, "shift ") + HexText(went_on, 2, line + 6);
    if (moved) return Append(line, 0, "key ") + HexText(ReadKey(), 4, line + 4);
    if (waited >= limit) return Append(line, 0, "none");
    flags = now;
  }
}

// "waiting TICKS" and CR LF on standard output.
void SayWaiting(unsigned limit) {
  char text[24];
  size_t n = Append(text, 0, "waiting ");
  n += DecimalText(limit, text + n);
  n = Append(text, n, "\r\n");
  DosRegs regs{};
  regs.eax = 0x4000;
  regs.ebx = 1;
  regs.ecx = static_cast<uint16_t>(n);
  regs.edx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(text));
  regs.ds = regs.es = DataSegment();
  CallInterrupt(0x21, regs);
}

}  // namespace

int main() {
  char arguments[128];
  size_t length = ToolArguments(arguments, sizeof arguments);
  size_t rest = SplitFirstWord(arguments, length);
  if (rest == 0) return 1;
  unsigned limit = 0;
  for (size_t i = rest; i < length && arguments[i] >= '0' && arguments[i] <= '9'; ++i)
    limit = limit * 10 + (arguments[i] - '0');
  TakeOverBreakVectors();
  SayWaiting(limit);
  char line[40];
  uint16_t waited = 0;
  size_t n = Wait(limit, line, waited);
  RestoreBreakVectors();
  line[n++] = ' ';
  n += DecimalText(waited, line + n);
  n = Append(line, n, "\r\n");
  return AppendToFile(arguments, line, static_cast<uint16_t>(n)) ? 0 : 1;
}
