// What the Windows console gives the keyboard: the Ctrl-Break latch.
#pragma once
#include <windows.h>

// Ctrl-Break is latched from the first pause on; the event wakes a wait for a key.
void KeepBreaksFromNow();
HANDLE BreakEvent();
