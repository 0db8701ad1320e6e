// Field rules: leading blanks skipped; a quoted field ends at its closing quote, after which only
// blanks may stand; a bare field loses its trailing blanks and may hold no comma.
#include "answer_field.h"

namespace {

bool TakeQuoted(Text line, size_t start, Text* field) {
  size_t end = start;
  while (end < line.length && line.data[end] != '"') ++end;
  *field = Text{line.data + start, end - start};
  for (size_t i = end + 1; i < line.length; ++i)
    if (line.data[i] != ' ') return false;
  return true;
}

bool TakeBare(Text line, size_t start, Text* field) {
  size_t end = line.length;
  while (end > start && line.data[end - 1] == ' ') --end;
  for (size_t i = start; i < end; ++i)
    if (line.data[i] == ',') return false;
  *field = Text{line.data + start, end - start};
  return true;
}

}  // namespace

bool TakeAnswerField(Text line, Text* field) {
  size_t start = 0;
  while (start < line.length && line.data[start] == ' ') ++start;
  if (start < line.length && line.data[start] == '"') return TakeQuoted(line, start + 1, field);
  return TakeBare(line, start, field);
}
