// What the start-up code and the PSP leave for the program.
#pragma once
#include <cstdint>

#include "far_memory.h"

extern "C" {
// SP as the start-up code left it for main: the top of the memory the program may use.
extern uint16_t StartStackPointer;
// The DOS version, major number in the high byte (2.10 is 020Ah).
extern uint16_t DosVersion;
// The first byte after the program's code, data and BSS.
extern char _end[];
// PSP:80h: the tail's length (without its CR), then the tail, then the CR.
extern const uint8_t PspCommandTail[128];
}

inline uint16_t ProgramEnd() { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(_end)); }

// The paragraphs from the PSP to the end of the image: what a resident program must keep.
inline uint16_t ImageParagraphs() { return static_cast<uint16_t>((ProgramEnd() + 15u) / 16u); }

// The top of the memory the program owns in its segment, where the start-up code put SP: the end
// of its memory block when that lies below 64 KiB, else SP as DOS set it (DOSBox puts it at FFFEh
// however small the block, so the start-up code moves it down).
inline uint16_t MemoryTop() { return StartStackPointer; }

// Each program's one-line report when its memory block cannot hold its BSS and a 4 KiB stack.
// The start-up code calls it on a small stack in the PSP, before the BSS is cleared: it may
// touch no BSS and must end the program (ExitWithReport). No vector has been taken over yet.
extern "C" [[noreturn]] void ShortOfMemory();
