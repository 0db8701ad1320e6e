// Exit value parsing against 64-bit arithmetic reduced modulo 2^32, on any argument text.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "parse_exit_value.h"

namespace {

int64_t Model(const std::string& text) {
  const int64_t modulus = int64_t{1} << 32;
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = (value * 10 + (text[i] - '0')) % modulus;
  if (negative) value = (modulus - value) % modulus;
  // As a 32-bit two's-complement value.
  return value >= modulus / 2 ? value - modulus : value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The argument ends at its NUL, as the program hands it over.
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));
  int32_t value = ParseExitValue(text.c_str());
  int64_t expected = Model(text);
  FUZZ_CHECK(value == expected);
  // The exit code is the number modulo 256, negative numbers in two's complement.
  FUZZ_CHECK(ExitCodeOf(value) == static_cast<uint8_t>(((expected % 256) + 256) % 256));
  return 0;
}
