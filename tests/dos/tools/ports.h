// I/O port access for the tools that talk to the qemu machine's devices (qemu's exit port,
// the serial port to the host).
#pragma once
#include <cstdint>

inline void OutByte(uint16_t port, uint8_t value) {
  asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

inline uint8_t InByte(uint16_t port) {
  uint8_t value;
  asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
  return value;
}
