// The console on a terminal: the terminal's modes taken for the run and given back on every way
// out. The screen model is in screen.cpp, keys in keyboard.cpp, the pause in pause.cpp.
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/console.h"
#include "terminal.h"

Terminal terminal;

namespace {

struct SavedModes {
  bool input_saved;
  bool output_saved;
  termios input_modes;
  termios output_modes;
};
SavedModes saved;

// Every key arrives as its bytes: no echo, no line editing, no signals, no flow control, Enter
// as CR. The core writes CR LF itself, so output goes unchanged.
void TakeKeyboard() {
  if (tcgetattr(0, &saved.input_modes) != 0) return;
  termios raw = saved.input_modes;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  saved.input_saved = tcsetattr(0, TCSANOW, &raw) == 0;
  if (saved.input_saved && (saved.input_modes.c_iflag & ICRNL) != 0) CountCookedTypeAhead();
}

bool SameTerminal() {
  struct stat in, out;
  return fstat(0, &in) == 0 && fstat(1, &out) == 0 && in.st_rdev == out.st_rdev;
}

// A screen on a terminal other than the keyboard's still needs its output unchanged.
void TakeScreen() {
  if (saved.input_saved && SameTerminal()) return;
  if (tcgetattr(1, &saved.output_modes) != 0) return;
  termios raw = saved.output_modes;
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  saved.output_saved = tcsetattr(1, TCSANOW, &raw) == 0;
}

bool LocaleIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = getenv(name);
    if (value == nullptr || value[0] == 0) continue;
    return strcasestr(value, "UTF-8") != nullptr || strcasestr(value, "UTF8") != nullptr;
  }
  return false;
}

}  // namespace

// Gives the terminal back as it was found, the cursor where the screen model has it.
void RestoreTerminal() {
  GiveScreenBack();
  if (saved.input_saved) tcsetattr(0, TCSADRAIN, &saved.input_modes);
  if (saved.output_saved) tcsetattr(1, TCSADRAIN, &saved.output_modes);
  saved.input_saved = saved.output_saved = false;
}

void ConsoleStart() {
  if (terminal.started) return;
  terminal.started = true;
  terminal.stdin_tty = isatty(0) == 1;
  struct stat in;
  bool in_known = !terminal.stdin_tty && fstat(0, &in) == 0;
  terminal.stdin_device = in_known && S_ISCHR(in.st_mode);
  terminal.stdin_file = in_known && S_ISREG(in.st_mode);
  terminal.stdout_tty = isatty(1) == 1;
  terminal.utf8 = LocaleIsUtf8();
  if (terminal.stdout_tty) MeasureScreen();
  CatchSignals();
  if (terminal.stdin_tty) TakeKeyboard();
  if (terminal.stdout_tty) TakeScreen();
  atexit(ConsoleFinish);
}

void ConsoleFinish() {
  Flush();
  RestoreTerminal();
}

bool StdinIsConsole() { return terminal.started ? terminal.stdin_tty : isatty(0) == 1; }

bool StdoutIsConsole() { return terminal.started ? terminal.stdout_tty : isatty(1) == 1; }
