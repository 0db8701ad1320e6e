// APPEND's state through the multiplex interrupt: int 2Fh AX=B700h asks whether it is there,
// B706h gives its state word and B707h sets it.
#include "append.h"

#include <cstdint>

#include "start.h"
#include "dos_call.h"

namespace {

// Bit 0 of the state word: APPEND is on. The others (/X, /E, /PATH) stay as they are.
constexpr uint16_t AppendOn = 0x0001;

// The state word as the program found it; 0 while APPEND was off or not there.
uint16_t saved_state;

DosRegs AppendCall(uint16_t ax, uint16_t bx = 0) {
  DosRegs regs = NearRegs();
  regs.eax = ax;
  regs.ebx = bx;
  CallInterrupt(0x2F, regs);
  return regs;
}

// Before DOS 3 the multiplex interrupt may point nowhere, and APPEND came with DOS 3.30.
bool AppendThere() {
  return DosVersion >= 0x0300 && static_cast<uint8_t>(AppendCall(0xB700).eax) == 0xFF;
}

}  // namespace

// An APPEND without B706h (that of DOS 3.30) leaves BX as it was, 0: nothing is changed then.
void SuspendAppend() {
  if (saved_state != 0 || !AppendThere()) return;
  uint16_t state = static_cast<uint16_t>(AppendCall(0xB706, 0).ebx);
  if ((state & AppendOn) == 0) return;
  saved_state = state;
  AppendCall(0xB707, static_cast<uint16_t>(state & ~AppendOn));
}

void ResumeAppend() {
  if (saved_state == 0) return;
  AppendCall(0xB707, saved_state);
  saved_state = 0;
}
