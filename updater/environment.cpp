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

namespace {

// Enough of an entry's start for the names looked up (up to 15 characters) and the equals sign.
constexpr size_t NameRoom = 16;

}  // namespace

// Each entry's start is read into a buffer of its own to match the name, whatever room the space
// has left, so that too little room is "Out of string space" rather than a missing entry. The
// entry that matches is copied to the top of the space, and its value moves down to the entry's
// start and stays.
Text EnvironmentValue(TextSpace& space, const char* name) {
  TextBuilder builder = BeginText(space);
  size_t room = space.size - space.used;
  char head[NameRoom];
  for (size_t cursor = 0, at = 0;; at = cursor) {
    long length = EnvironmentEntry(&cursor, head, sizeof head);
    if (length < 0) return Text{"", 0};
    size_t whole = static_cast<size_t>(length);
    long start = EntryValueStart(head, whole < sizeof head ? whole : sizeof head, name);
    if (start < 0) continue;
    // An entry that outgrows a text or the space ends the run as such a text does, before a byte
    // is copied; otherwise the value moves down over the name, copied from its front.
    bool fits = whole <= TextLimit && whole <= room;
    if (fits) EnvironmentEntry(&at, builder.start, room);
    Append(builder, builder.start + start, fits ? whole - static_cast<size_t>(start) : whole);
    return EndText(builder);
  }
}
