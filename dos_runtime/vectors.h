// Interrupt vectors, and the small handlers that stand in for DOS's own while a program runs.
#pragma once
#include <cstdint>

#include "far_memory.h"

// Through DOS (int 21h AH=35h and AH=25h), so that DOS sees every change.
FarAddress GetVector(uint8_t vector);
void SetVector(uint8_t vector, FarAddress handler);

// Saves 23h (Ctrl-C), 1Bh (Ctrl-Break) and 24h (critical error) and installs the stubs below.
void TakeOverBreakVectors();
// Puts the three saved vectors back; harmless when repeated or when nothing was taken over.
void RestoreBreakVectors();

// The 23h stub returns at once: DOS then goes on instead of ending the program.
// The 1Bh stub's latch: true once after a Ctrl-Break, then cleared.
bool TakeCtrlBreakLatch();
// The error code (DI's low byte, 0-0Fh) of the last critical error the 24h stub answered, or -1
// when none came since the last call; for a general failure that DOS gave for a code past it (a
// sharing violation, 0Dh, or a lock violation, 0Eh), that code. The stub answers "fail" (on DOS
// before 3.10, which has no "fail", "ignore").
int TakeCriticalError();
