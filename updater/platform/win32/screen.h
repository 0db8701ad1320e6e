// What the Windows screen gives the console and the keyboard beyond the interface.
#pragma once

// Takes the window's size and cursor as the screen's starting point.
void ScreenStart();
// Writes what is pending and leaves the console's cursor where the screen has it.
void ScreenFlush();
void ScreenFinish();
