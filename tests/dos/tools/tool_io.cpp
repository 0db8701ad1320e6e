// File access through the gate, and the PSP and environment fields the tools read.
#include "tool_io.h"

#include "exit.h"
#include "far_memory.h"
#include "gate.h"
#include "start.h"

// Gives the tools file access, program start and text conversion on top of int 21h. The file
// helpers issue each request through CallDos and test the returned carry flag with CarrySet before
// they use AX. Names and buffers travel as 16-bit offsets, so they must lie in the data segment.
// Each helper closes the handle it opened before it returns.
DosRegs CallDos(uint16_t ax, uint16_t bx, uint16_t cx, const void* dx) {
  DosRegs regs{};
  regs.eax = ax;
  regs.ebx = bx;
  regs.ecx = cx;
  regs.edx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(dx));
  regs.ds = regs.es = DataSegment();
  CallInterrupt(0x21, regs);
  return regs;
}

bool CarrySet(const DosRegs& regs) { return (regs.flags & 1) != 0; }

namespace {

// Writes all bytes to an open handle and closes it.
bool WriteAndClose(uint16_t handle, const void* bytes, uint16_t count) {
  DosRegs written = CallDos(0x4000, handle, count, bytes);
  CallDos(0x3E00, handle, 0, nullptr);
  // On a full disk DOS writes fewer bytes without setting carry, so the count must be compared
  // too.
  return !CarrySet(written) && static_cast<uint16_t>(written.eax) == count;
}

}  // namespace

extern "C" void ShortOfMemory() {
  static const char NoMemory[] = "Not enough memory\r\n";
  ExitWithReport(255, NoMemory, sizeof NoMemory - 1);
}

size_t ToolArguments(char* out, size_t size) {
  size_t length = PspCommandTail[0];
  size_t from = 0;
  while (from < length && (PspCommandTail[1 + from] == ' ' || PspCommandTail[1 + from] == '\t'))
    ++from;
  size_t n = 0;
  // One byte stays free for the NUL, so a longer tail is cut and size must be at least 1.
  for (; from < length && n + 1 < size; ++from) out[n++] = PspCommandTail[1 + from];
  out[n] = 0;
  return n;
}

size_t SplitFirstWord(char* arguments, size_t length) {
  size_t blank = 0;
  while (blank < length && arguments[blank] != ' ') ++blank;
  // For "out.txt 18" the blank is at 7 and the result is 8; a second word can't start at 0, which
  // leaves 0 free to mean none.
  if (blank == length) return 0;
  arguments[blank] = 0;
  return blank + 1;
}

size_t ToolName(char* out, size_t size) {
  uint16_t environment = PeekWord(DataSegment(), 0x2C);
  // The strings end with an empty one; then a word count (DOS 3 on) and the program's path.
  uint16_t at = 0;
  while (PeekByte(environment, at) != 0 || PeekByte(environment, at + 1) != 0) ++at;
  at += 2;
  size_t n = 0;
  if (PeekWord(environment, at) == 0) return out[0] = 0, 0;
  for (at += 2; PeekByte(environment, at) != 0; ++at) {
    char c = static_cast<char>(PeekByte(environment, at));
    // Each separator restarts the name, so only the part after the last one is left.
    if (c == '\\' || c == ':')
      n = 0;
    else if (n + 1 < size)
      out[n++] = c;
  }
  out[n] = 0;
  for (size_t i = 0; i < n; ++i)
    if (out[i] == '.') out[i] = 0, n = i;
  return n;
}

bool WriteWholeFile(const char* name, const void* bytes, uint16_t count) {
  DosRegs created = CallDos(0x3C00, 0, 0, name);
  if (CarrySet(created)) return false;
  return WriteAndClose(static_cast<uint16_t>(created.eax), bytes, count);
}

bool AppendToFile(const char* name, const void* bytes, uint16_t count) {
  DosRegs opened = CallDos(0x3D01, 0, 0, name);
  if (CarrySet(opened)) return WriteWholeFile(name, bytes, count);
  uint16_t handle = static_cast<uint16_t>(opened.eax);
  // An opened file is positioned at its start, where the write would overwrite old contents.
  CallDos(0x4202, handle, 0, nullptr);  // to the end: CX:DX = 0
  return WriteAndClose(handle, bytes, count);
}

int ReadWholeFile(const char* name, void* bytes, uint16_t size) {
  DosRegs opened = CallDos(0x3D00, 0, 0, name);
  if (CarrySet(opened)) return -1;
  uint16_t handle = static_cast<uint16_t>(opened.eax);
  DosRegs read = CallDos(0x3F00, handle, size, bytes);
  CallDos(0x3E00, handle, 0, nullptr);
  // An empty file gives 0, not -1; a longer file is cut at size, and no NUL is added.
  return CarrySet(read) ? -1 : static_cast<uint16_t>(read.eax);
}

bool ResizeOwnBlock(uint16_t paragraphs) {
  return !CarrySet(CallDos(0x4A00, paragraphs, 0, nullptr));
}

int RunProgram(const char* program) {
  // EXEC's parameter block: environment (0: a copy of ours), command tail, two FCBs.
  static const char EmptyTail[2] = {0, '\r'};
  uint16_t ds = DataSegment();
  // The FCB pointers are offsets 5Ch and 6Ch in our own PSP, which starts the data segment.
  uint16_t block[7] = {0, static_cast<uint16_t>(reinterpret_cast<uintptr_t>(EmptyTail)), ds,
                       0x5C, ds, 0x6C, ds};
  DosRegs regs{};
  regs.eax = 0x4B00;
  regs.edx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(program));
  regs.ebx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(block));
  regs.ds = regs.es = ds;
  CallInterrupt(0x21, regs);
  if (CarrySet(regs)) return -1;
  // AL holds the exit code; the cast drops AH, which tells how the program ended.
  return static_cast<uint8_t>(CallDos(0x4D00, 0, 0, nullptr).eax);
}

size_t DecimalText(unsigned value, char* out) {
  char digits[12];
  size_t n = 0;
  // Digits come lowest first, 405 as 5, 0, 4, hence the reversal below; testing last makes 0 give
  // one digit.
  do digits[n++] = static_cast<char>('0' + value % 10), value /= 10;
  while (value != 0);
  for (size_t i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  return n;
}

size_t HexText(unsigned value, int digits, char* out) {
  // 1Bh with two digits shifts by 4, then 0, giving "1B"; higher digits are dropped.
  for (int i = 0; i < digits; ++i)
    out[i] = "0123456789ABCDEF"[value >> (4 * (digits - 1 - i)) & 15];
  return static_cast<size_t>(digits);
}
