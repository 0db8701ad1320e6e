// Console operations of the run: text at the cursor, lines, the bell, clearing the screen.
#pragma once
#include "text.h"

// Text goes to standard output (standard_output.h); a redirection that refuses it ends the run.
void WriteChars(const char* bytes, size_t count);
void WriteText(Text text);
void WriteLineEnd();
void WriteLine(Text text);
void SoundBell();
// Clearing concerns the screen only; a redirection receives nothing for it.
void ClearScreen();
