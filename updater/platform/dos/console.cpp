// The DOS console for the run: break checking and vectors, console tests, redirected streams.
#include <cstdint>

#include "handles.h"
#include "vectors.h"
#include "platform/error_numbers.h"
#include "platform/console.h"
#include "append.h"
#include "device_modes.h"
#include "dos_call.h"
#include "dos_errors.h"
#include "keyboard.h"
#include "screen.h"

namespace {

bool started;
uint8_t saved_break_state;

// IOCTL "get device information" bits: a device rather than a file, console input, console
// output, the NUL device.
constexpr uint16_t IsDevice = 0x80;
constexpr uint16_t ConsoleIn = 0x01;
constexpr uint16_t ConsoleOut = 0x02;
constexpr uint16_t NulDevice = 0x04;
// The device's driver can write until it is busy: a printer.
constexpr uint16_t OutputUntilBusy = 0x2000;

// 0 when DOS refuses to say, which counts as a file. Redirection cannot change during the run,
// so each handle is asked once.
uint16_t DeviceInfo(uint16_t handle) {
  DosRegs regs = NearRegs();
  regs.eax = 0x4400;
  regs.ebx = handle;
  CallInterrupt(0x21, regs);
  return Failed(regs) ? 0 : static_cast<uint16_t>(regs.edx);
}

// Standard input (0) or output (1).
uint16_t StandardInfo(uint16_t handle) {
  static int info[2] = {-1, -1};
  if (info[handle] < 0) info[handle] = DeviceInfo(handle);
  return static_cast<uint16_t>(info[handle]);
}

// Bits 0 to 6 of a file's word hold its drive, so each device bit counts only with bit 7.
bool IsDeviceWith(uint16_t info, uint16_t bit) {
  return (info & IsDevice) != 0 && (info & bit) != 0;
}

// IOCTL "get output status" until the device on standard output says it is ready, for five
// seconds at most: a printer port without a printer never is.
bool OutputReady() {
  constexpr unsigned FiveSeconds = 91;
  uint16_t last = ClockTick();
  for (unsigned passed = 0; passed < FiveSeconds; passed += TicksSince(last)) {
    DosRegs regs = NearRegs();
    regs.eax = 0x4407;
    regs.ebx = 1;
    CallInterrupt(0x21, regs);
    if (Failed(regs) || static_cast<uint8_t>(regs.eax) != 0) return true;
  }
  return false;
}

// Standard output on a device other than the console is asked whether it is ready and written
// by handle, so that a failing device comes back through the critical-error handler: function
// 06h may wait inside DOS for ever (docs/dos-engines.md). Gives the report's number when the
// device took not all.
int DeviceWrite(const char* bytes, size_t count) {
  constexpr int NotReady = 2;
  if (!OutputReady()) return ErrorDeviceUnavailable;
  TakeCriticalError();
  DosRegs regs = NearRegs();
  regs.eax = 0x4000;
  regs.ebx = 1;
  regs.ecx = static_cast<uint16_t>(count);
  regs.edx = NearOffset(bytes);
  CallInterrupt(0x21, regs);
  int critical = TakeCriticalError();
  if (critical == NotReady) return ErrorDeviceUnavailable;
  if (critical >= 0) return FileErrorNumber(CriticalErrorBase + critical, StepWrite);
  return Failed(regs) || Ax(regs) < count ? ErrorDeviceIo : 0;
}

// IOCTL "get input status": 0FFh when the device has a byte for a read, or is at its end.
bool InputReady() {
  DosRegs regs = NearRegs();
  regs.eax = 0x4406;
  regs.ebx = 0;
  CallInterrupt(0x21, regs);
  return Failed(regs) || static_cast<uint8_t>(regs.eax) != 0;
}

// One byte by handle, or -1 where DOS says the input ends (a count of 0) or refuses.
int ReadOneByte() {
  uint8_t byte = 0;
  DosRegs regs = NearRegs();
  regs.eax = 0x3F00;
  regs.ebx = 0;
  regs.ecx = 1;
  regs.edx = NearOffset(&byte);
  CallInterrupt(0x21, regs);
  return Failed(regs) || Ax(regs) == 0 ? -1 : byte;
}

}  // namespace

void ConsoleStart() {
  if (started) return;
  saved_break_state = static_cast<uint8_t>(DosCall(0x3300).edx);
  DosRegs regs = NearRegs();
  regs.eax = 0x3301;
  regs.edx = 0;
  CallInterrupt(0x21, regs);
  TakeOverBreakVectors();
  TakeRawDevices();
  SuspendAppend();
  ScreenStart();
  started = true;
}

void ConsoleFinish() {
  if (!started) return;
  started = false;
  ScreenShowCursor(true);
  AwaitCtrlUp();
  ResumeAppend();
  RestoreDeviceModes();
  RestoreBreakVectors();
  // Before BREAK may be on again: DOS checks the BIOS's break flag at its next call then, and a
  // break that the program has dealt with would stop the batch that runs it.
  ForgetCtrlBreak();
  DosRegs regs = NearRegs();
  regs.eax = 0x3301;
  regs.edx = saved_break_state;
  CallInterrupt(0x21, regs);
}

bool StdinIsConsole() { return IsDeviceWith(StandardInfo(0), ConsoleIn); }

bool StdoutIsConsole() { return IsDeviceWith(StandardInfo(1), ConsoleOut); }

// To a file, direct console output (function 06h), which never checks for Ctrl-C; its DL of
// 0FFh means "read a key", so that one byte goes through a handle write instead. Once a device
// has failed, the rest (the report) goes to standard error.
int StdoutWrite(const char* bytes, size_t count) {
  static bool device_failed;
  if (device_failed) {
    WriteHandle(2, bytes, static_cast<uint16_t>(count));
    return 0;
  }
  if ((StandardInfo(1) & IsDevice) != 0) {
    int error = DeviceWrite(bytes, count);
    device_failed = error != 0;
    return error;
  }
  for (size_t i = 0; i < count; ++i) {
    DosRegs regs = NearRegs();
    regs.edx = static_cast<uint8_t>(bytes[i]);
    regs.eax = 0x0600;
    if (regs.edx == 0xFF) {
      regs.eax = 0x4000;
      regs.ebx = 1;
      regs.ecx = 1;
      regs.edx = NearOffset(bytes + i);
    }
    CallInterrupt(0x21, regs);
  }
  return 0;
}

// A device is read only once it says that it has a byte, and waited for here rather than
// inside DOS, where a Ctrl-Break cannot end the wait; a printer, which never says so, is read at
// once. A 00h byte from a device is the end, since no answer holds one; a file keeps every byte.
// What each DOS's devices hand out: docs/dos-engines.md.
int ReadStdinByte() {
  static bool ended;
  // The NUL device is at its end before its first byte.
  if (IsDeviceWith(StandardInfo(0), NulDevice)) ended = true;
  bool device = (StandardInfo(0) & IsDevice) != 0;
  bool waits = device && (StandardInfo(0) & OutputUntilBusy) == 0;
  if (ended) return StdinEnded;
  while (waits && !InputReady()) {
    if (TakeBreak()) return StdinBreak;
    IdleOnce();
  }
  int byte = ReadOneByte();
  if (byte > 0 || (byte == 0 && !device)) return byte;
  ended = true;
  return StdinEnded;
}

void WaitTicks(unsigned ticks) {
  uint16_t last = ClockTick();
  for (unsigned passed = 0; passed < ticks; passed += TicksSince(last)) {
  }
}
