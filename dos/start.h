// What the start-up code and the PSP leave for the program.
#pragma once
#include <cstdint>

#include "far_memory.h"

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

// The paragraphs from the PSP to the end of the image: what a resident program must keep.
inline uint16_t ImageParagraphs() { return static_cast<uint16_t>((ProgramEnd() + 15u) / 16u); }

// The top of the memory the program owns in its segment: the end of its memory block (PSP:02h
// is the segment just past it) when that lies below 64 KiB, else SP as DOS set it. DOS sets SP
// to the end of a small block itself, but DOSBox puts SP at FFFEh however small the block.
inline uint16_t MemoryTop() {
  uint16_t paragraphs = static_cast<uint16_t>(PeekWord(DataSegment(), 2) - DataSegment());
  return paragraphs >= 0x1000 ? StartStackPointer : static_cast<uint16_t>(paragraphs * 16u);
}
