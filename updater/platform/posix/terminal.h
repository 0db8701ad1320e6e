// What the terminal console's files share: how the standard streams were found at the start,
// and the operations that one file does for the others.
#pragma once
#include <cstddef>

struct Terminal {
  bool started;
  bool stdin_tty;
  bool stdin_device;  // a character device that is not a terminal, such as /dev/zero
  bool stdin_file;    // a regular file, which never waits for what the program writes
  bool stdout_tty;
  bool utf8;
};
extern Terminal terminal;

// Screen (screen.cpp). Safe in a signal handler: WriteAll, GiveScreenBack.
void WriteAll(int fd, const char* bytes, size_t count);
void MeasureScreen();
// Writes what the screen and StdoutWrite gathered.
void Flush();
// Ends the scroll region and colours of ScreenClear, the cursor where the screen model has it.
void GiveScreenBack();

// Signals (signals.cpp): ends that put the terminal back, and SIGINT as the Ctrl-Break.
void CatchSignals();
void LatchBreaksFromNow();
bool BreakLatched();

// Keyboard (keyboard.cpp).
int BytesWaiting();
// Keys typed before raw mode began went through the terminal's line mode: CR became LF.
void CountCookedTypeAhead();

// Puts the terminal modes back as they were found (console.cpp); safe in a signal handler.
void RestoreTerminal();
