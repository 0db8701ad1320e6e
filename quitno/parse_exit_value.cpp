// Decimal parsing that wraps instead of overflowing and never reports an error.
#include "parse_exit_value.h"

namespace {

// Only these six count; bytes from 128 up never do, whatever the code page.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int32_t ParseExitValue(const char* text) {
  if (text == nullptr) return 0;
  while (IsWhiteSpace(*text)) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  // Unsigned arithmetic gives the wrap modulo 2^32 without undefined behaviour.
  uint32_t value = 0;
  for (; IsDigit(*text); ++text) value = value * 10u + static_cast<uint8_t>(*text - '0');
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}
