// The console as the platform gives it: a text screen and keyboard, or redirected streams.
#pragma once
#include <cstddef>

#include "platform/keys.h"

// Takes over the terminal (or the break vectors) for the run; ConsoleFinish puts everything back
// and may be called more than once.
void ConsoleStart();
void ConsoleFinish();

bool StdinIsConsole();
bool StdoutIsConsole();

// The screen, used only while standard output is the console. Rows and columns count from 1.
struct ScreenPos {
  int row;
  int col;
};
// The size of the screen, window or terminal in use (80x25 on most); its last row never scrolls.
int ScreenWidth();
int ScreenHeight();
// Every row blank in light grey on black, the cursor at row 1, column 1.
void ScreenClear();
// One byte at the cursor. CR goes to column 1, LF down a row, BEL beeps; anything else is shown
// and the cursor moves right, to the next row after the last column. An LF right after that wrap
// (a CR or BEL between them included) does not move again: a line as wide as the screen ends
// once. Moving down from the row above the last scrolls every row above the last; the last
// row is never touched.
void ScreenPut(char c);
// `count` cells of one row from `from` become blank in light grey; the cursor stays where it is.
void ScreenBlank(ScreenPos from, int count);
ScreenPos ScreenCursor();
void ScreenSetCursor(ScreenPos pos);
// Hides the cursor, or shows it again; the end of the run shows it whatever was asked last.
void ScreenShowCursor(bool shown);
// How many times the rows have scrolled since the start.
unsigned ScreenScrolls();

// Redirected standard output: the bytes as they are. 0, or the error number of a device that
// failed them.
int StdoutWrite(const char* bytes, size_t count);

// Waits until `seconds` pass or a key goes down; keys already waiting do not end it, and no key
// is taken. The first pause also starts latching Ctrl-Break.
void Pause(unsigned seconds);
bool KeyWaiting();
// Waits `ticks` of the PC clock (18.2 a second) whatever the keyboard does; on DOS the tick in
// progress counts as one.
void WaitTicks(unsigned ticks);
// Waits for one key and takes it, without echo. Gives KeyCtrlBreak, once, for a latched Ctrl-Break,
// and KeyInputEnded when the keyboard is gone.
Key ReadKey();
void DiscardTypeAhead();
// True once for a Ctrl-Break latched since the first pause began.
bool TakeBreak();
// Redirected standard input, one byte at a time: a byte, StdinEnded once it has ended, or
// StdinBreak for a Ctrl-Break latched while it waits (taken, as TakeBreak takes it).
constexpr int StdinEnded = -1;
constexpr int StdinBreak = -2;
int ReadStdinByte();
