// Installing the tick hook.
#include "timer_hook.h"

#include "far_memory.h"
#include "gate.h"
#include "vectors.h"

extern "C" {
extern const char TimerHookStub[];
extern FarAddress timer_previous;
}

void HookTimerTick() {
  // Saved before the vector changes: the stub goes on to this address, and a tick may come
  // immediately.
  timer_previous = GetVector(0x1C);
  SetVector(0x1C,
            {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(TimerHookStub)), CodeSegment()});
}
