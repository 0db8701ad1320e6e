// The one gate through which every BIOS and DOS call of the programs passes.
#pragma once
#include <cstdint>

// Registers in and out of a software interrupt. DS and ES are loaded as given (a call with near
// pointers wants DataSegment() in them); flags come back with the carry in bit 0.
struct DosRegs {
  uint32_t eax, ebx, ecx, edx, esi, edi;
  uint16_t ds, es;
  uint16_t flags;
};

// Raises interrupt `vector` with `regs` loaded and stores the registers it leaves back in `regs`.
// Not reentrant (it patches its own int instruction): no interrupt handler of the same program
// may call it while the program could be inside it.
extern "C" void CallInterrupt(uint8_t vector, DosRegs& regs);
