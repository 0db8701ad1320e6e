// What the terminal console's files share: how the standard streams were found at the start,
// and the operations that one file does for the others. The files call each other downwards
// only, in this order: console, keyboard, pause, redirected_input, signals, terminal_modes,
// screen, terminal.
#pragma once
#include <cstddef>

struct Terminal {
  bool started;
  bool stdin_tty;
  bool stdin_device;  // a character device that is not a terminal, such as /dev/zero
  bool stdin_file;    // a regular file, which never waits for what the program writes
  bool stdout_tty;
  bool utf8;
  bool lent;  // the modes are given back to the shell for a stop (terminal_modes.cpp)
};
extern Terminal terminal;  // terminal.cpp

// Screen (screen.cpp). Safe in a signal handler: WriteAll, GiveScreenBack, ScreenAgain.
// WriteAll is false when the bytes could not all be written (errno says why).
bool WriteAll(int fd, const char* bytes, size_t count);
void MeasureScreen();
// Writes what the screen and StdoutWrite gathered; the buffer is empty afterwards. Called before
// every wait, it is where a screen asked for by ScreenAgain is measured and drawn.
void Flush();
// Ends the scroll region and colours of ScreenClear, the cursor where the screen model has it.
void GiveScreenBack();
// After a continue or a new terminal size: the next Flush takes the size again and draws the
// whole screen from what it holds, unless the terminal is lent.
void ScreenAgain();
// Whether a screen asked for by ScreenAgain is still to be drawn: a wait that begins then would
// leave it undrawn until its end.
bool ScreenStale();

// Signals (signals.cpp): ends that put the terminal back, and SIGINT as the Ctrl-Break.
void CatchSignals();
void KeepBreaksFromNow();
bool BreakPending();

// Keyboard (keyboard.cpp).
int BytesWaiting();
// Keys typed before raw mode began went through the terminal's line mode: CR became LF.
void CountCookedTypeAhead();

// Terminal modes (terminal_modes.cpp). ReadKeyboardModes reads the keyboard's modes as found,
// false when standard input is no terminal; TakeKeyboard takes it for the run, true when keys
// typed before went through line mode, where CR became LF. RestoreTerminal puts back what was
// found for good, LendTerminal does so for a stop, and TakeTerminalBack takes the run's modes
// again after it, all safe in a signal handler. A process in the background does none of them:
// the terminal is the shell's.
bool ReadKeyboardModes();
bool TakeKeyboard();
void TakeScreen();
void RestoreTerminal();
void LendTerminal();
void TakeTerminalBack();
// The longest a wait of `wait_ms` (-1: no end) may be: while the terminal is lent, short enough
// to find the process brought to the front without a continue, whose modes and screen it then
// takes back (drawn at the next Flush).
long WaitInFront(long wait_ms);
