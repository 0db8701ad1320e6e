// Turning one argument into the process exit code.
#pragma once
#include <cstdint>

// The 32-bit two's-complement value of `text` (NUL-terminated; nullptr counts as empty): white
// space, at most one sign, then decimal digits, all arithmetic modulo 2^32.
int32_t ParseExitValue(const char* text);

// The exit code a parsed value leaves: its low 8 bits.
inline uint8_t ExitCodeOf(int32_t value) { return static_cast<uint8_t>(value & 0xFF); }
