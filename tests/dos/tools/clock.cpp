// CLOCK: appends to the file one line, the tag and the BIOS timer ticks since midnight (0040:006C,
// 18.2 a second), then CR LF. Two such lines time what ran between them inside the machine,
// whatever the engine took to start. Usage: CLOCK file tag
#include "far_memory.h"
#include "tool_io.h"

int main() {
  char arguments[128];
  size_t length = ToolArguments(arguments, sizeof arguments);
  size_t rest = SplitFirstWord(arguments, length);
  if (rest == 0) return 1;
  // The low word alone would wrap once an hour; the high word counts those hours. Read again
  // should the tick between the two words have carried into the high one.
  uint16_t high, low;
  do {
    high = PeekWord(0x40, 0x6E);
    low = PeekWord(0x40, 0x6C);
  } while (PeekWord(0x40, 0x6E) != high);
  uint32_t ticks = low | static_cast<uint32_t>(high) << 16;
  char line[160];
  size_t n = 0;
  for (size_t i = rest; i < length; ++i) line[n++] = arguments[i];
  line[n++] = ' ';
  n += DecimalText(ticks, line + n);
  line[n++] = '\r';
  line[n++] = '\n';
  return AppendToFile(arguments, line, static_cast<uint16_t>(n)) ? 0 : 2;
}
