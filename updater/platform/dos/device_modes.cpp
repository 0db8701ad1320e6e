// The standard handles' devices in raw mode for the run, through IOCTL 4400h and 4401h.
#include "device_modes.h"

#include <cstdint>

#include "dos_call.h"

namespace {

// Device information bits: a device rather than a file, console input, console output, raw.
constexpr uint16_t IsDevice = 0x80;
constexpr uint16_t ConsoleIn = 0x01;
constexpr uint16_t ConsoleOut = 0x02;
constexpr uint16_t Raw = 0x20;

// The information of handles 0 and 1 as the program found it, or -1 where it changed nothing.
int saved[2] = {-1, -1};

int DeviceInfo(uint16_t handle) {
  DosRegs regs = NearRegs();
  regs.eax = 0x4400;
  regs.ebx = handle;
  CallInterrupt(0x21, regs);
  return Failed(regs) ? -1 : static_cast<uint16_t>(regs.edx);
}

// DOS takes only the low byte and wants DH zero.
void SetDeviceInfo(uint16_t handle, int info) {
  DosRegs regs = NearRegs();
  regs.eax = 0x4401;
  regs.ebx = handle;
  regs.edx = static_cast<uint8_t>(info);
  CallInterrupt(0x21, regs);
}

// The console is left as it is: the program reads and writes it through the BIOS.
bool TakesRawMode(int info) {
  return info >= 0 && (info & IsDevice) != 0 && (info & (ConsoleIn | ConsoleOut)) == 0 &&
         (info & Raw) == 0;
}

}  // namespace

void TakeRawDevices() {
  // Both are read before either changes: after CTTY, or with `< AUX > AUX`, the two handles may
  // share one open device, whose second reading would already say raw.
  int info[2] = {DeviceInfo(0), DeviceInfo(1)};
  for (uint16_t handle = 0; handle < 2; ++handle) {
    if (!TakesRawMode(info[handle])) continue;
    saved[handle] = info[handle];
    SetDeviceInfo(handle, info[handle] | Raw);
  }
}

void RestoreDeviceModes() {
  for (uint16_t handle = 0; handle < 2; ++handle) {
    if (saved[handle] < 0) continue;
    SetDeviceInfo(handle, saved[handle]);
    saved[handle] = -1;
  }
}
