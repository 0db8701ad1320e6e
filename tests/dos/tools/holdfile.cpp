// HOLDFILE: holds a file the way another program on a SHARE system would while it runs a
// program, for the reports of a script that may not be written. Usage: HOLDFILE how FILE PROGRAM,
// `how` one of
//   deny    FILE opened for reading, deny-all (int 21h AX=3D10h)
//   write   FILE opened for reading, deny-write (AX=3D20h)
//   lock    FILE opened in compatibility mode (AX=3D02h), which the program may open too, and
//           its first 64 KiB locked (AX=5C00h)
// PROGRAM (the path with its extension) runs with an empty command tail while FILE is held;
// then the lock goes and the file is closed. Ends with PROGRAM's exit code (254 when DOS would
// not run it), 253 when FILE could not be held, 255 for arguments it cannot read.
#include "gate.h"
#include "tool_io.h"

namespace {

// Locks or unlocks (AL 0 or 1) bytes 0 to FFFFh of the handle.
bool Lock(uint16_t handle, uint8_t unlock) {
  DosRegs regs{};
  regs.eax = 0x5C00u | unlock;
  regs.ebx = handle;
  regs.ecx = 0;
  regs.edx = 0;
  regs.esi = 0;
  regs.edi = 0xFFFF;
  CallInterrupt(0x21, regs);
  return !CarrySet(regs);
}

bool Is(const char* word, const char* name) {
  size_t i = 0;
  for (; name[i] != 0; ++i)
    if ((word[i] | 0x20) != name[i]) return false;
  return word[i] == 0;
}

// The open function (AH=3Dh) with its access and sharing bits, or 0 for no such `how`.
uint16_t OpenCall(const char* how) {
  if (Is(how, "deny")) return 0x3D10;
  if (Is(how, "write")) return 0x3D20;
  return Is(how, "lock") ? 0x3D02 : 0;
}

}  // namespace

int main() {
  char text[128];
  size_t length = ToolArguments(text, sizeof text);
  size_t file = SplitFirstWord(text, length);
  if (file == 0) return 255;
  size_t program = file + SplitFirstWord(text + file, length - file);
  if (program == file) return 255;
  uint16_t mode = OpenCall(text);
  if (mode == 0 || !ResizeOwnBlock(0x1000)) return 255;
  DosRegs opened = CallDos(mode, 0, 0, text + file);
  if (CarrySet(opened)) return 253;
  uint16_t handle = static_cast<uint16_t>(opened.eax);
  bool locking = mode == 0x3D02;
  if (locking && !Lock(handle, 0)) return 253;
  int code = RunProgram(text + program);
  if (locking) Lock(handle, 1);
  CallDos(0x3E00, handle, 0, nullptr);
  return code < 0 ? 254 : code;
}
