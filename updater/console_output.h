// Console operations of the run: text at the cursor, lines, the bell, clearing the screen.
#pragma once
#include "text.h"

// Text goes to the screen while standard output is the console, and into the redirection
// byte for byte otherwise.
void WriteChars(const char* bytes, size_t count);
void WriteText(Text text);
void WriteLineEnd();
void WriteLine(Text text);
void SoundBell();
// Clearing concerns the screen only; a redirection receives nothing for it.
void ClearScreen();
