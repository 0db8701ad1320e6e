// What the start-up code and the PSP leave for the program.
#pragma once
#include <cstdint>

extern "C" {
// SP as DOS handed it over: the top of the memory the program may use in its segment.
extern uint16_t StartStackPointer;
// The DOS version, major number in the high byte (2.10 is 020Ah).
extern uint16_t DosVersion;
// The first byte after the program's code, data and BSS.
extern char _end[];
// PSP:80h: the tail's length (without its CR), then the tail, then the CR.
extern const uint8_t PspCommandTail[128];
}

inline uint16_t ProgramEnd() { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(_end)); }
