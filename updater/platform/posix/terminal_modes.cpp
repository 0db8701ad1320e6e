// The terminal's modes: taken for the run, lent to the shell for a stop, given back for good.
#include <errno.h>
#include <termios.h>
#include <unistd.h>

#include "terminal.h"

namespace {

struct SavedModes {
  bool input_saved;  // the run's modes are taken, or being taken, and go back at the end
  bool output_saved;
  bool finished;  // given back for good
  termios input_modes;
  termios output_modes;
  termios input_raw;
  termios output_raw;
};
SavedModes saved;

// Started in the background, the first change stops the process (SIGTTOU) and comes back
// interrupted after fg, when the continue has already put the modes; so it is made again.
bool SetModes(int fd, const termios& modes) {
  while (tcsetattr(fd, TCSANOW, &modes) != 0)
    if (errno != EINTR) return false;
  return true;
}

void PutModes(const termios& input, const termios& output) {
  if (saved.input_saved) tcsetattr(0, TCSADRAIN, &input);
  if (saved.output_saved) tcsetattr(1, TCSADRAIN, &output);
}

// A process in the background leaves the terminal alone: it is the shell's then.
bool InForeground() {
  pid_t owner = tcgetpgrp(terminal.stdin_tty ? 0 : 1);
  return owner < 0 || owner == getpgrp();
}

}  // namespace

bool ReadKeyboardModes() { return tcgetattr(0, &saved.input_modes) == 0; }

// Every key arrives as its bytes: no echo, no line editing, no signals, no flow control, Enter
// as CR. The core writes CR LF itself, so output goes unchanged.
bool TakeKeyboard() {
  termios raw = saved.input_modes;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  saved.input_raw = raw;
  saved.input_saved = true;
  saved.input_saved = SetModes(0, raw);
  return saved.input_saved && (saved.input_modes.c_iflag & ICRNL) != 0;
}

// A screen on a terminal other than the keyboard's still needs its output unchanged; read after
// the keyboard was taken, the keyboard's own terminal shows it so already.
void TakeScreen() {
  if (tcgetattr(1, &saved.output_modes) != 0) return;
  if ((saved.output_modes.c_oflag & OPOST) == 0) return;
  termios raw = saved.output_modes;
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  saved.output_raw = raw;
  saved.output_saved = true;
  saved.output_saved = SetModes(1, raw);
}

// Gives the terminal back as it was found, the cursor where the screen model has it. From the
// background there is nothing to give: the stop gave it back, and a change now would stop the
// process again instead of ending it.
void RestoreTerminal() {
  saved.finished = true;
  if (!InForeground()) return;
  GiveScreenBack();
  PutModes(saved.input_modes, saved.output_modes);
  saved.input_saved = saved.output_saved = false;
  terminal.lent = false;
}

void LendTerminal() {
  if (terminal.lent || saved.finished || !InForeground()) return;
  GiveScreenBack();
  PutModes(saved.input_modes, saved.output_modes);
  terminal.lent = true;
}

// The shell wrote on the screen meanwhile, and the size may have changed: the screen is drawn
// again, from the main flow.
void TakeTerminalBack() {
  if (saved.finished || !InForeground()) return;
  PutModes(saved.input_raw, saved.output_raw);
  terminal.lent = false;
  ScreenAgain();
}

// Resumed in the background (bg) after a stop, the process may later be brought to the front by
// a fg that sends no continue, as bash's fg of a running job does: it looks for itself, without
// touching the terminal until it is its own again.
long WaitInFront(long wait_ms) {
  constexpr long FrontCheckMs = 100;
  if (!terminal.lent) return wait_ms;
  TakeTerminalBack();
  if (!terminal.lent) return wait_ms;
  return wait_ms < 0 || wait_ms > FrontCheckMs ? FrontCheckMs : wait_ms;
}
