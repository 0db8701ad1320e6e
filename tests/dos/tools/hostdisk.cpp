// HOSTDISK: asks the host that runs the qemu test machine to put a disk image into a floppy
// drive, or to take the disk out, and waits until that is done:
//   HOSTDISK B IMAGE.IMG      the image (a file in the test's folder) into B:
//   HOSTDISK B IMAGE.IMG RO   the same, write-protected
//   HOSTDISK B                B: left empty
// The request goes as one line (its arguments and CR) to the second serial port, COM2, where
// the harness listens; the answer is one byte, "0" done or "1" refused. DOS's buffers are
// written out first (int 21h AH=0Dh), so that nothing meant for the old disk stays behind.
// After the line the tool stops the machine (qemu's panic device, which the machine takes as a
// pause) and the host answers while it stands, so the answer is there when the machine goes
// on, however long the host took: the guest's clock, which counts instructions, would
// otherwise run on while it waits. Interrupts stay off from the line's first byte to the stop,
// so that KEYS's own stops (\H) cannot come between. Exit code 0 when done, 1 when refused, 2
// when no answer came within 10 seconds.
#include "far_memory.h"
#include "gate.h"
#include "ports.h"
#include "tool_io.h"

namespace {

constexpr uint16_t Com2 = 0x2F8;
constexpr uint16_t LineStatus = Com2 + 5;
constexpr uint8_t DataReady = 0x01;
constexpr uint8_t TransmitterEmpty = 0x20;
constexpr uint16_t AnswerTicks = 182;
constexpr uint16_t PanicPort = 0x505;

void Send(uint8_t byte) {
  while ((InByte(LineStatus) & TransmitterEmpty) == 0) {
  }
  OutByte(Com2, byte);
}

// The answer byte, or -1 when none came in time.
int Receive() {
  uint16_t start = PeekWord(0x40, 0x6C);
  while ((InByte(LineStatus) & DataReady) == 0)
    if (static_cast<uint16_t>(PeekWord(0x40, 0x6C) - start) > AnswerTicks) return -1;
  return InByte(Com2);
}

}  // namespace

int main() {
  char request[128];
  size_t length = ToolArguments(request, sizeof request);
  DosRegs flush{};
  flush.eax = 0x0D00;
  CallInterrupt(0x21, flush);
  asm volatile("cli" ::: "memory");
  for (size_t i = 0; i < length; ++i) Send(static_cast<uint8_t>(request[i]));
  Send('\r');
  OutByte(PanicPort, 1);
  asm volatile("sti" ::: "memory");
  int answer = Receive();
  return answer < 0 ? 2 : answer == '0' ? 0 : 1;
}
