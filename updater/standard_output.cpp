// Standard output on top of the platform's screen and redirected output.
#include "standard_output.h"

#include "platform/console.h"

int WriteStandardOutput(const char* bytes, size_t count) {
  if (!StdoutIsConsole()) return StdoutWrite(bytes, count);
  for (size_t i = 0; i < count; ++i) ScreenPut(bytes[i]);
  return 0;
}
