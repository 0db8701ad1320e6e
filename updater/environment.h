// The rule that picks an environment entry by its exact name.
#pragma once
#include <cstddef>

// Where the value of `entry` ("NAME=value", `length` bytes) starts when its name is exactly `name`,
// byte for byte and followed at once by the equals sign; -1 for any other entry.
long EntryValueStart(const char* entry, size_t length, const char* name);
