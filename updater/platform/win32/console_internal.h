// What the Windows console, screen and keyboard files share.
#pragma once
#include <windows.h>

// The control handler's thread and the main thread take turns: every operation on the console
// holds the lock, which the thread holding it may take again. Taken from ConsoleStart on. (Plain
// calls rather than a guard object: its destructor would pull the C++ unwinder into the image.)
void LockConsole();
void UnlockConsole();

// Takes the window's size and cursor as the screen's starting point.
void ScreenStart();
// Writes what is pending and leaves the console's cursor where the screen has it.
void ScreenFlush();
void ScreenFinish();

// Ctrl-Break is latched from the first pause on; the event wakes a wait for a key.
void KeepBreaksFromNow();
HANDLE BreakEvent();
