// Command tail splitting against a plain model of the splitting rules; tails of any length.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "split_command_tail.h"

namespace {

// Blank, tab and CR separate outside quotes; a quote ends the argument in progress and opens or
// closes a run; backslash-quote is a quote character of the argument.
std::vector<std::string> Model(const std::string& tail) {
  std::vector<std::string> arguments;
  std::string argument;
  bool open = false, quoted = false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char c = tail[i];
    if (c == '\\' && i + 1 < tail.size() && tail[i + 1] == '"') {
      c = '"';
      ++i;
    } else if (c == '"' || (!quoted && (c == ' ' || c == '\t' || c == '\r'))) {
      if (open) arguments.push_back(argument);
      argument.clear();
      open = false;
      if (c == '"') quoted = !quoted;
      continue;
    }
    argument += c;
    open = true;
  }
  if (open) arguments.push_back(argument);
  return arguments;
}

// The bytes of argument `i` with the NUL that closes it: from its start to the next one's.
std::string Stored(const ArgumentList& list, size_t i) {
  size_t end = i + 1 < list.count ? list.start[i + 1] : list.used;
  return std::string(list.text + list.start[i], end - list.start[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string tail(reinterpret_cast<const char*>(data), size);
  ArgumentList list;
  SplitCommandTail(tail.data(), tail.size(), list);
  std::vector<std::string> expected = Model(tail);

  FUZZ_CHECK(list.count <= ArgumentList::MaxArguments && list.used <= ArgumentList::TextSize);
  // Every argument but the last takes at least one byte and ends at a byte of its own.
  FUZZ_CHECK(list.count <= (size + 1) / 2);
  FUZZ_CHECK(ArgumentAt(list, list.count) == nullptr);
  FUZZ_CHECK(list.count == 0 ? list.used == 0 : list.start[0] == 0);
  for (size_t i = 0; i < list.count; ++i) {
    std::string stored = Stored(list, i);
    // Never empty, closed by its NUL, and laid out one after the other.
    FUZZ_CHECK(stored.size() >= 2 && stored.back() == '\0');
    FUZZ_CHECK(ArgumentAt(list, i) == list.text + list.start[i]);
    stored.pop_back();
    FUZZ_CHECK(i < expected.size());
    // Only a tail longer than any command line can fill the list: then the last argument that
    // it holds may be cut, and the rest are dropped.
    bool full = size > ArgumentList::TextSize - 2 && list.used >= ArgumentList::TextSize - 1;
    if (full && i + 1 == list.count)
      FUZZ_CHECK(expected[i].compare(0, stored.size(), stored) == 0);
    else
      FUZZ_CHECK(stored == expected[i]);
  }
  bool full = size > ArgumentList::TextSize - 2 && list.used >= ArgumentList::TextSize - 1;
  FUZZ_CHECK(list.count == expected.size() || (full && list.count < expected.size()));
  return 0;
}
