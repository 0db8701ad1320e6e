// Console operations on top of standard output and the platform's screen.
#include "console_output.h"

#include "fatal_report.h"
#include "platform/console.h"
#include "standard_output.h"

void WriteChars(const char* bytes, size_t count) { Require(WriteStandardOutput(bytes, count)); }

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
