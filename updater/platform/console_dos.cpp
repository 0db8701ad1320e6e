// The DOS console for the run: break checking and vectors, console tests, redirected streams.
#include <cstdint>

#include "../../dos/vectors.h"
#include "console.h"
#include "dos_call_dos.h"
#include "screen_dos.h"

namespace {

bool started;
uint8_t saved_break_state;

// IOCTL "get device information": a device (bit 7) that is the console input (bit 0) or output
// (bit 1). Redirection cannot change during the run, so each handle is asked once.
bool HandleIsConsole(uint16_t handle, uint16_t console_bit) {
  DosRegs regs = NearRegs();
  regs.eax = 0x4400;
  regs.ebx = handle;
  CallInterrupt(0x21, regs);
  uint16_t info = static_cast<uint16_t>(regs.edx);
  return !Failed(regs) && (info & 0x80) != 0 && (info & console_bit) != 0;
}

int ConsoleAnswer(uint16_t handle, uint16_t console_bit) {
  return HandleIsConsole(handle, console_bit) ? 1 : 0;
}

}  // namespace

void ConsoleStart() {
  if (started) return;
  saved_break_state = static_cast<uint8_t>(DosCall(0x3300).edx);
  DosRegs regs = NearRegs();
  regs.eax = 0x3301;
  regs.edx = 0;
  CallInterrupt(0x21, regs);
  TakeOverBreakVectors();
  ScreenStart();
  started = true;
}

void ConsoleFinish() {
  if (!started) return;
  started = false;
  RestoreBreakVectors();
  DosRegs regs = NearRegs();
  regs.eax = 0x3301;
  regs.edx = saved_break_state;
  CallInterrupt(0x21, regs);
}

bool StdinIsConsole() {
  static int answer = -1;
  if (answer < 0) answer = ConsoleAnswer(0, 0x01);
  return answer == 1;
}

bool StdoutIsConsole() {
  static int answer = -1;
  if (answer < 0) answer = ConsoleAnswer(1, 0x02);
  return answer == 1;
}

// Direct console output (function 06h), which never checks for Ctrl-C. Its DL of 0FFh means
// "read a key", so that one byte goes through a handle write instead.
void StdoutWrite(const char* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    DosRegs regs = NearRegs();
    regs.edx = static_cast<uint8_t>(bytes[i]);
    regs.eax = 0x0600;
    if (regs.edx == 0xFF) {
      regs.eax = 0x4000;
      regs.ebx = 1;
      regs.ecx = 1;
      regs.edx = NearOffset(bytes + i);
    }
    CallInterrupt(0x21, regs);
  }
}

int ReadStdinByte() {
  static bool ended;
  if (ended) return -1;
  uint8_t byte = 0;
  DosRegs regs = NearRegs();
  regs.eax = 0x3F00;
  regs.ebx = 0;
  regs.ecx = 1;
  regs.edx = NearOffset(&byte);
  CallInterrupt(0x21, regs);
  if (Failed(regs) || Ax(regs) == 0) {
    ended = true;
    return -1;
  }
  return byte;
}
