// The answer field rules against a plain model of them, on any line of bytes.
#include <cstdint>
#include <string>

#include "answer_field.h"
#include "fuzz_check.h"

namespace {

// Blanks skipped; a quoted field runs to the next quote (or the end) and only blanks may follow
// it; a bare field loses its trailing blanks and holds no comma.
bool Model(const std::string& line, std::string* field) {
  size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos) start = line.size();
  if (start < line.size() && line[start] == '"') {
    size_t close = line.find('"', start + 1);
    *field =
        line.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
    return close == std::string::npos ||
           line.find_first_not_of(' ', close + 1) == std::string::npos;
  }
  size_t end = line.find_last_not_of(' ');
  *field = end == std::string::npos || end < start ? "" : line.substr(start, end - start + 1);
  return field->find(',') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  Text field{nullptr, 0};
  bool taken = TakeAnswerField(Text{line.data(), line.size()}, &field);
  std::string expected;
  FUZZ_CHECK(taken == Model(line, &expected));
  if (!taken) return 0;
  // The field is a part of the line, never a copy.
  FUZZ_CHECK(field.data >= line.data() && field.length <= line.size());
  FUZZ_CHECK(field.data + field.length <= line.data() + line.size());
  FUZZ_CHECK(std::string(field.data, field.length) == expected);
  return 0;
}
