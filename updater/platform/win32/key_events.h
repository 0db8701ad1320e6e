// Console key events turned into the PC key codes of the BIOS keyboard.
#pragma once
#include <cstdint>

#include "platform/keys.h"

// The fields of a KEY_EVENT_RECORD that decide the key, kept free of <windows.h> so that the
// mapping is tested on any host. `control_state` holds the console's own flag values.
struct ConsoleKeyEvent {
  bool down;
  uint16_t virtual_key;
  uint16_t scan_code;
  uint8_t character;  // in the console's input code page; 0 for none
  uint32_t control_state;
};

constexpr uint32_t RightAltPressed = 0x01;
constexpr uint32_t LeftAltPressed = 0x02;
constexpr uint32_t RightCtrlPressed = 0x04;
constexpr uint32_t LeftCtrlPressed = 0x08;
constexpr uint32_t ShiftPressed = 0x10;
constexpr uint32_t EnhancedKey = 0x100;  // a grey key, not its twin on the keypad

// Not a key for the line editor: a release, a modifier or lock key alone, an empty event.
constexpr Key NoKey = 0;

// The key code that int 16h function 10h would give for the event, or NoKey.
Key PcKeyOf(const ConsoleKeyEvent& event);
