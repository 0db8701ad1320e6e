// PC key codes: 1 to 255 are characters, an extended key is KeyExtended with its BIOS scan code.
#pragma once
#include <cstdint>

using Key = uint16_t;
constexpr Key KeyExtended = 0x100;
constexpr Key KeyCtrlBreak = KeyExtended | 0x00;
// Not a key: the keyboard is gone (its input ended, or the terminal hung up).
constexpr Key KeyInputEnded = KeyExtended | 0xFE;
constexpr Key KeyF1 = KeyExtended | 0x3B;
constexpr Key KeyF10 = KeyExtended | 0x44;
constexpr Key KeyHome = KeyExtended | 0x47;
constexpr Key KeyUp = KeyExtended | 0x48;
constexpr Key KeyPgUp = KeyExtended | 0x49;
constexpr Key KeyLeft = KeyExtended | 0x4B;
constexpr Key KeyRight = KeyExtended | 0x4D;
constexpr Key KeyEnd = KeyExtended | 0x4F;
constexpr Key KeyDown = KeyExtended | 0x50;
constexpr Key KeyPgDn = KeyExtended | 0x51;
constexpr Key KeyIns = KeyExtended | 0x52;
constexpr Key KeyDel = KeyExtended | 0x53;
constexpr Key KeyCtrlLeft = KeyExtended | 0x73;
constexpr Key KeyCtrlRight = KeyExtended | 0x74;
constexpr Key KeyCtrlEnd = KeyExtended | 0x75;
constexpr Key KeyCtrlPgDn = KeyExtended | 0x76;
constexpr Key KeyCtrlHome = KeyExtended | 0x77;
constexpr Key KeyF11 = KeyExtended | 0x85;
constexpr Key KeyF12 = KeyExtended | 0x86;
