// Shorthands over the one gate for the DOS and BIOS calls of the platform files.
#pragma once
#include <cstdint>

#include "far_memory.h"
#include "gate.h"

constexpr uint16_t CarryFlag = 0x0001;
constexpr uint16_t ZeroFlag = 0x0040;

// Near data of a .COM program lies in its one segment: a pointer's low word is its offset.
inline uint16_t NearOffset(const void* p) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

// Registers for a call with DS and ES on the program's own segment.
inline DosRegs NearRegs() {
  DosRegs regs{};
  regs.ds = regs.es = DataSegment();
  return regs;
}

// int 21h with AX and DS:DX pointing at `data`; the registers come back in `regs`.
inline DosRegs DosCall(uint16_t ax, const void* data = nullptr) {
  DosRegs regs = NearRegs();
  regs.eax = ax;
  regs.edx = NearOffset(data);
  CallInterrupt(0x21, regs);
  return regs;
}

inline bool Failed(const DosRegs& regs) { return (regs.flags & CarryFlag) != 0; }
inline uint16_t Ax(const DosRegs& regs) { return static_cast<uint16_t>(regs.eax); }
