// Environment entries are matched by exact name: no case folding, no blanks before the equals sign.
#include "environment.h"

#include "text_builder.h"

long EntryValueStart(const char* entry, size_t length, const char* name) {
  size_t i = 0;
  for (; name[i] != 0; ++i)
    if (i >= length || entry[i] != name[i]) return -1;
  if (i >= length || entry[i] != '=') return -1;
  return static_cast<long>(i + 1);
}

// Whether the `seen` bytes that the space held of an entry are all the start of `name`: such an
// entry cannot be told from the one looked for.
bool StartsName(const char* entry, size_t seen, const char* name) {
  for (size_t i = 0; i < seen; ++i)
    if (name[i] == 0 || entry[i] != name[i]) return false;
  return true;
}

// Each entry is copied to the top of the space and looked at there; the value of the one that
// matches moves down to the entry's start and stays.
Text EnvironmentValue(TextSpace& space, const char* name) {
  TextBuilder builder = BeginText(space);
  size_t room = space.size - space.used;
  size_t cursor = 0;
  for (long length; (length = EnvironmentEntry(&cursor, builder.start, room)) >= 0;) {
    size_t whole = static_cast<size_t>(length);
    size_t seen = whole < room ? whole : room;
    long start = EntryValueStart(builder.start, seen, name);
    // Cut short before its name could be told, the entry needs the room that a match needs.
    if (start < 0 && seen < whole && StartsName(builder.start, seen, name)) start = 0;
    if (start < 0) continue;
    // The value moves down over the name, copied from its front. An entry that outgrows a text or
    // the space ends the run as such a text does, before a byte is copied.
    size_t value = whole - static_cast<size_t>(start);
    Append(builder, builder.start + start, whole > TextLimit || whole > room ? whole : value);
    return EndText(builder);
  }
  return Text{"", 0};
}
