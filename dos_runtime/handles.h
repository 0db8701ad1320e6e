// Writing to a DOS file handle (standard output 1, standard error 2).
#pragma once
#include <cstdint>

// int 21h AH=40h, in the start-up code, whose own reports use it too. A failed or short write
// is not reported: no text of the programs has anything to do about one.
extern "C" void WriteHandle(uint16_t handle, const char* bytes, uint16_t count);
