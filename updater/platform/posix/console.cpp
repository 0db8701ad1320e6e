// The console on a terminal: the streams recognised and the terminal taken for the run, given back
// on every way out. The modes are in terminal_modes.cpp, the screen model in screen.cpp, keys in
// keyboard.cpp, the pause in pause.cpp.
#include "platform/console.h"

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "terminal.h"

namespace {

bool LocaleIsUtf8() {
  static const char* const names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  for (const char* name : names) {
    const char* value = getenv(name);
    if (value == nullptr || value[0] == 0) continue;
    return strcasestr(value, "UTF-8") != nullptr || strcasestr(value, "UTF8") != nullptr;
  }
  return false;
}

}  // namespace

void ConsoleStart() {
  if (terminal.started) return;
  terminal.started = true;
  terminal.stdin_tty = ReadKeyboardModes();
  struct stat in;
  bool in_known = !terminal.stdin_tty && fstat(0, &in) == 0;
  terminal.stdin_device = in_known && S_ISCHR(in.st_mode);
  terminal.stdin_file = in_known && S_ISREG(in.st_mode);
  terminal.stdout_tty = isatty(1) == 1;
  terminal.utf8 = LocaleIsUtf8();
  if (terminal.stdout_tty) MeasureScreen();
  CatchSignals();
  if (terminal.stdin_tty && TakeKeyboard()) CountCookedTypeAhead();
  if (terminal.stdout_tty) TakeScreen();
  atexit(ConsoleFinish);
}

void ConsoleFinish() {
  Flush();
  RestoreTerminal();
}

bool StdinIsConsole() { return terminal.started ? terminal.stdin_tty : isatty(0) == 1; }

bool StdoutIsConsole() { return terminal.started ? terminal.stdout_tty : isatty(1) == 1; }
