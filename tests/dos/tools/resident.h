// Ending a program but keeping part of its memory, for the resident DOSBox test tools.
#pragma once
#include <cstdint>

// int 21h AH=31h: exit code `code`, the first `paragraphs` of the PSP's block kept.
[[noreturn]] void StayResident(uint8_t code, uint16_t paragraphs);
