// Raw mode for the devices on the standard handles while the program runs.
#pragma once

// Puts a device other than the console on standard input or output into raw mode, so that DOS
// hands its bytes over as they are: a Ctrl-C, Ctrl-S or Ctrl-P from a serial line is a key of the
// answer, not DOS's break, pause or printer echo. RestoreDeviceModes puts the modes back and may
// be called more than once.
void TakeRawDevices();
void RestoreDeviceModes();
