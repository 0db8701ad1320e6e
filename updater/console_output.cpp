// Console operations on top of the platform's screen and standard output.
#include "console_output.h"

#include "fatal_report.h"
#include "platform/console.h"

// Text, line ends and the bell all pass through WriteChars, which asks on each call whether output
// is the console, then puts single characters on the screen or writes the bytes whole.
void WriteChars(const char* bytes, size_t count) {
  if (!StdoutIsConsole()) return Require(StdoutWrite(bytes, count));
  for (size_t i = 0; i < count; ++i) ScreenPut(bytes[i]);
}

void WriteText(Text text) { WriteChars(text.data, text.length); }

void WriteLineEnd() { WriteText(LineBreak); }

void WriteLine(Text text) {
  WriteText(text);
  WriteLineEnd();
}

void SoundBell() { WriteChars("\a", 1); }

void ClearScreen() {
  if (StdoutIsConsole()) ScreenClear();
}
