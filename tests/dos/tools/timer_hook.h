// A hook on the timer tick (int 1Ch) for a program that stays resident: the DOSBox key tool.
#pragma once
#include <cstdint>

// Defined by the program: runs about 18.2 times a second, with DS, ES and SS on the program's
// segment and a stack of its own, never inside itself. It must not use the gate while the
// program's foreground code might be inside it (the gate patches its own int instruction).
extern "C" void TimerTick();

// Points int 1Ch at the stub, which runs TimerTick() and then the handler it replaced.
void HookTimerTick();
