// Saving, replacing and restoring vectors, and reading the flags the stubs leave.
#include "vectors.h"

#include "far_memory.h"
#include "gate.h"
#include "start.h"

// The stubs are code labels in stubs.S; only their addresses are taken here.
extern "C" {
extern const char CtrlCStub[];
extern const char CtrlBreakStub[];
extern const char CriticalErrorStub[];
extern volatile uint8_t ctrl_break_seen;
extern volatile uint16_t critical_error;
extern volatile uint16_t critical_extended;
extern uint8_t critical_answer;
}

namespace {

constexpr uint8_t BreakVectors[3] = {0x23, 0x1B, 0x24};
FarAddress saved[3];
bool taken_over = false;

// Reads and clears a flag in one instruction, so that a stub cannot slip in between.
uint8_t Exchange(volatile uint8_t& flag) {
  uint8_t value = 0;
  asm volatile("xchgb %0, %1" : "+q"(value), "+m"(flag));
  return value;
}

}  // namespace

FarAddress GetVector(uint8_t vector) {
  DosRegs regs{};
  regs.eax = 0x3500u | vector;
  CallInterrupt(0x21, regs);
  return {static_cast<uint16_t>(regs.ebx), regs.es};
}

void SetVector(uint8_t vector, FarAddress handler) {
  DosRegs regs{};
  regs.eax = 0x2500u | vector;
  regs.edx = handler.offset;
  regs.ds = handler.segment;
  CallInterrupt(0x21, regs);
}

void TakeOverBreakVectors() {
  if (taken_over) return;
  // DOS before 3.10 knows no "fail"; "ignore" is the answer that keeps the program running.
  if (DosVersion < 0x030A) critical_answer = 0;
  const char* stubs[3] = {CtrlCStub, CtrlBreakStub, CriticalErrorStub};
  for (int i = 0; i < 3; ++i) {
    saved[i] = GetVector(BreakVectors[i]);
    SetVector(BreakVectors[i],
              {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(stubs[i])), CodeSegment()});
  }
  taken_over = true;
}

void RestoreBreakVectors() {
  if (!taken_over) return;
  for (int i = 0; i < 3; ++i) SetVector(BreakVectors[i], saved[i]);
  taken_over = false;
}

bool TakeCtrlBreakLatch() { return Exchange(ctrl_break_seen) != 0; }

int TakeCriticalError() {
  // The stub stores whole words; clear them with interrupts held off.
  asm volatile("cli" ::: "memory");
  uint16_t value = critical_error, extended = critical_extended;
  critical_error = critical_extended = 0;
  asm volatile("sti" ::: "memory");
  if (value == 0) return -1;
  // A general failure that stood for a sharing or a lock violation: that code, numbered as the
  // extended errors are, 19 below them; MS-DOS 4.00 with SHARE gives them so. No other code is
  // taken from there.
  constexpr int GeneralFailure = 0x0C, SharingViolation = 32, LockViolation = 33, Offset = 19;
  int code = value & 0xFF;
  if (code == GeneralFailure && (extended == SharingViolation || extended == LockViolation))
    code = extended - Offset;
  return code;
}
