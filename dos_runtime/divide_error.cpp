// Vector 0 while QUITNO runs, and the report a divide fault leads to.
#include "divide_error.h"

#include <cstdint>

#include "exit.h"
#include "far_memory.h"

extern "C" const char DivideErrorStub[];

namespace {

// The vector as it was, segment in the high word.
uint32_t saved_divide_error;
bool taken_over = false;

// Swaps vector 0 in the vector table itself, in one locked instruction. No DOS call stands
// between taking the vector and putting it back, so no Ctrl-C check can end the program there.
uint32_t ExchangeVectorZero(uint32_t handler) {
  asm volatile("movw %w1, %%fs\n\txchgl %0, %%fs:0" : "+r"(handler) : "r"(0) : "memory");
  return handler;
}

}  // namespace

void TakeOverDivideError() {
  if (taken_over) return;
  uint32_t stub = static_cast<uint32_t>(CodeSegment()) << 16 |
                  static_cast<uint16_t>(reinterpret_cast<uintptr_t>(DivideErrorStub));
  saved_divide_error = ExchangeVectorZero(stub);
  taken_over = true;
}

void RestoreDivideError() {
  if (!taken_over) return;
  ExchangeVectorZero(saved_divide_error);
  taken_over = false;
}

// Reached from the stub with DS, ES and SS on the program's segment.
extern "C" [[noreturn]] void DivideErrorExit() {
  static const char Message[] = "Divide error\r\n";
  RestoreDivideError();
  ExitWithReport(3, Message, sizeof Message - 1);
}
