// KEYS: puts the keys of its argument into the BIOS keyboard buffer (int 16h AH=05h), so that
// the next program finds them typed ahead. Syntax: each character is that key; escapes are
// \r Enter, \e Esc, \b Backspace, \t Tab, \s blank, \\ backslash, \cX Ctrl+letter X,
// \xHH the ASCII byte HH with no scan code, \kHHHH the whole key word (scan code high, ASCII
// low: \k4B00 Left, \k4700 Home, \k4F00 End, \k5200 Ins, \k5300 Del, \k7500 Ctrl-End,
// \k0000 the Ctrl-Break entry). Exit code 0, or 1 when the buffer (15 keys) was full.
#include "gate.h"
#include "tool_io.h"

namespace {

// Scan codes of a US keyboard for the printable characters 32 to 126.
const uint8_t kScanCodes[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29};

uint16_t KeyOf(char c) {
  uint8_t b = static_cast<uint8_t>(c);
  uint16_t scan = b >= 32 && b <= 126 ? kScanCodes[b - 32] : 0;
  return static_cast<uint16_t>(scan << 8 | b);
}

unsigned HexValue(const char* text, int digits) {
  unsigned value = 0;
  for (int i = 0; i < digits; ++i) {
    char c = text[i];
    unsigned d = c >= 'a' ? c - 'a' + 10 : c >= 'A' ? c - 'A' + 10 : c - '0';
    value = value * 16 + (d & 15);
  }
  return value;
}

// The key that the escape at `text` (just after the backslash) stands for; `used` its length.
uint16_t EscapedKey(const char* text, size_t& used) {
  used = 1;
  switch (text[0]) {
    case 'r':
      return 0x1C0D;
    case 'e':
      return 0x011B;
    case 'b':
      return 0x0E08;
    case 't':
      return 0x0F09;
    case 's':
      return 0x3920;
    case 'c':
      used = 2;
      return static_cast<uint16_t>((KeyOf(text[1]) & 0xFF00) | (text[1] & 0x1F));
    case 'x':
      used = 3;
      return static_cast<uint16_t>(HexValue(text + 1, 2));
    case 'k':
      used = 5;
      return static_cast<uint16_t>(HexValue(text + 1, 4));
    default:
      return KeyOf(text[0]);
  }
}

bool Stuff(uint16_t key) {
  DosRegs regs{};
  regs.eax = 0x0500;
  regs.ecx = key;
  CallInterrupt(0x16, regs);
  return (regs.eax & 0xFF) == 0;
}

}  // namespace

int main() {
  char keys[128];
  size_t length = ToolArguments(keys, sizeof keys);
  int full = 0;
  for (size_t i = 0; i < length;) {
    size_t used = 1;
    uint16_t key =
        keys[i] == '\\' && i + 1 < length ? EscapedKey(keys + i + 1, used) : KeyOf(keys[i]);
    i += keys[i] == '\\' && i + 1 < length ? used + 1 : 1;
    if (!Stuff(key)) full = 1;
  }
  return full;
}
