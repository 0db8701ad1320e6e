// What the Windows console, screen and keyboard files share.
#pragma once
#include <windows.h>

// Takes the window's size and cursor as the screen's starting point.
void ScreenStart();
// Writes what is pending and leaves the console's cursor where the screen has it.
void ScreenFlush();
void ScreenFinish();

// Ctrl-Break is latched from the first pause on; the event wakes a wait for a key.
void StartBreakLatch();
HANDLE BreakEvent();
