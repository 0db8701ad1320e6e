// Process services: environment, string space, the failure address and the end.
#pragma once
#include <cstddef>

// The environment's "NAME=value" entries in order, as bytes. Copies the entry at `*cursor` (0 for
// the first) into `out`, as much of it as `capacity` holds, and moves the cursor to the next one.
// Gives the whole entry's length, or -1 after the last entry.
long EnvironmentEntry(size_t* cursor, char* out, size_t capacity);

// The memory for the run's texts.
struct SpaceBytes {
  char* base;
  size_t size;
};
SpaceBytes StringSpace();

// The code block and offset of a return address, as the fatal report prints them.
void CodeAddress(const void* where, unsigned* block, unsigned* offset);

[[noreturn]] void EndProcess(int exit_code);
