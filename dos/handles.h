// Writing to a DOS file handle (standard output 1, standard error 2).
#pragma once
#include <cstdint>

// int 21h AH=40h; the bytes written, 0 when DOS refused the write.
uint16_t WriteHandle(uint16_t handle, const char* bytes, uint16_t count);
