// The environment entry that names the game directory, found in the bytes that the platform gives.
#pragma once
#include <cstddef>

#include "platform/process.h"
#include "text.h"

// Where the value of `entry` ("NAME=value", `length` bytes) starts when its name is exactly `name`,
// byte for byte and followed at once by the equals sign; -1 for any other entry.
long EntryValueStart(const char* entry, size_t length, const char* name);

// The value of the first environment entry named exactly `name` (at most 15 characters), in the
// space; an empty text when there is none. The whole entry must fit in the space and within a
// text's limit, or the run ends with the fatal report.
Text EnvironmentValue(TextSpace& space, const char* name);

// The platform's memory for texts, as an empty string space.
inline TextSpace ProcessTextSpace() {
  SpaceBytes bytes = StringSpace();
  return TextSpace{bytes.base, bytes.size, 0};
}
