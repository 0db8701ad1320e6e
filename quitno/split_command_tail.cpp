// Separators, quoted runs and the backslash-quote escape of a command tail.
#include "split_command_tail.h"

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Adds one byte to the argument in progress, opening one if none is.
void AppendByte(ArgumentList& arguments, bool& open, char c) {
  open = true;
  // Always keep room for the closing NUL; a tail too long for the list loses bytes, not count.
  if (arguments.used + 2 <= ArgumentList::kTextSize) arguments.text[arguments.used++] = c;
}

void EndArgument(ArgumentList& arguments, bool& open) {
  if (!open) return;
  arguments.text[arguments.used++] = 0;
  arguments.count++;
  open = false;
}

}  // namespace

void SplitCommandTail(const char* tail, size_t length, ArgumentList& arguments) {
  arguments.used = 0;
  arguments.count = 0;
  bool open = false;
  bool quoted = false;
  for (size_t i = 0; i < length; ++i) {
    char c = tail[i];
    if (c == '\\' && i + 1 < length && tail[i + 1] == '"') {
      AppendByte(arguments, open, '"');
      ++i;
    } else if (c == '"') {
      EndArgument(arguments, open);
      quoted = !quoted;
    } else if (!quoted && IsSeparator(c)) {
      EndArgument(arguments, open);
    } else {
      AppendByte(arguments, open, c);
    }
  }
  // A run still open here ends with the tail; its argument keeps the closing CR.
  EndArgument(arguments, open);
}

const char* ArgumentAt(const ArgumentList& arguments, size_t index) {
  if (index >= arguments.count) return nullptr;
  size_t at = 0;
  for (size_t n = 0; n < index; ++n) {
    while (at < arguments.used && arguments.text[at] != 0) ++at;
    ++at;
  }
  return at < arguments.used ? arguments.text + at : nullptr;
}
