// Separators, quoted runs and the backslash-quote escape of a command tail.
#include "split_command_tail.h"

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

void SplitCommandTail(const char* tail, size_t length, ArgumentList& arguments) {
  size_t used = 0;
  size_t count = 0;
  bool open = false;
  bool quoted = false;
  for (const char* end = tail + length; tail != end; ++tail) {
    char c = *tail;
    if (c == '\\' && tail + 1 != end && tail[1] == '"') {
      // The pair is one ordinary quote character.
      c = '"';
      ++tail;
    } else if (c == '"' || (!quoted && IsSeparator(c))) {
      // Either ends the argument in progress; a quote also opens or closes a run.
      if (open) arguments.text[used++] = 0, ++count;
      open = false;
      quoted ^= c == '"';
      continue;
    }
    // Each byte needs room for itself and for the NUL that closes its argument.
    if (used >= ArgumentList::TextSize - 1) continue;
    if (!open) arguments.start[count] = static_cast<uint8_t>(used);
    open = true;
    arguments.text[used++] = c;
  }
  // A run still open here ends with the tail; its argument keeps the closing CR.
  if (open) arguments.text[used++] = 0, ++count;
  arguments.count = static_cast<uint16_t>(count);
  arguments.used = static_cast<uint16_t>(used);
}
