// Installing the tick hook and staying resident behind it.
#include "timer_hook.h"

#include "far_memory.h"
#include "gate.h"
#include "start.h"
#include "vectors.h"

extern "C" {
extern const char TimerHookStub[];
extern FarAddress timer_previous;
}

void HookTimerTick() {
  timer_previous = GetVector(0x1C);
  SetVector(0x1C,
            {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(TimerHookStub)), CodeSegment()});
}

void StayResident(uint8_t code) {
  DosRegs regs{};
  regs.eax = 0x3100u | code;
  // The PSP sits at offset 0 of the segment, so the image up to _end is all there is to keep.
  regs.edx = (ProgramEnd() + 15u) / 16u;
  CallInterrupt(0x21, regs);
  __builtin_unreachable();
}
