// POWEROFF: writes the byte given as its argument (decimal, 0 when none) to I/O port F4h, where
// the qemu test machine has qemu's isa-debug-exit device: qemu stops at once with exit
// status 2*byte+1, which tells the host how far the batch came. Elsewhere the port is nothing
// and the tool ends with exit code 1.
#include "ports.h"
#include "tool_io.h"

int main() {
  char text[16];
  size_t length = ToolArguments(text, sizeof text);
  unsigned value = 0;
  for (size_t i = 0; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + (text[i] - '0');
  OutByte(0xF4, static_cast<uint8_t>(value));
  return 1;
}
