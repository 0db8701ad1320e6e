// Console key events to PC key codes: the grey and function keys by virtual key and modifiers,
// Alt combinations by scan code, everything else by its character.
#include "key_events.h"

namespace {

// Virtual-key codes of the keys that matter here.
constexpr uint16_t VkTab = 0x09, VkShift = 0x10, VkControl = 0x11, VkMenu = 0x12, VkPause = 0x13,
                   VkCapital = 0x14, VkEscape = 0x1B, VkLeftWin = 0x5B, VkApps = 0x5D,
                   VkNumpad0 = 0x60, VkNumpad9 = 0x69, VkF1 = 0x70, VkF10 = 0x79, VkNumLock = 0x90,
                   VkScroll = 0x91, VkLeftShift = 0xA0, VkRightMenu = 0xA5;

// The extended codes of a key plain (and with Shift), with Ctrl and with Alt.
struct ExtendedRow {
  uint16_t virtual_key;
  uint8_t plain, shift, ctrl, alt;
};

const ExtendedRow ExtendedKeys[] = {
    {0x24, 0x47, 0x47, 0x77, 0x97},  // Home
    {0x26, 0x48, 0x48, 0x8D, 0x98},  // Up
    {0x21, 0x49, 0x49, 0x84, 0x99},  // PgUp
    {0x25, 0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x0C, 0x4C, 0x4C, 0x8F, 0x00},  // keypad 5 without Num Lock
    {0x27, 0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x23, 0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x28, 0x50, 0x50, 0x91, 0xA0},  // Down
    {0x22, 0x51, 0x51, 0x76, 0xA1},  // PgDn
    {0x2D, 0x52, 0x52, 0x92, 0xA2},  // Ins
    {0x2E, 0x53, 0x53, 0x93, 0xA3},  // Del
    {0x7A, 0x85, 0x87, 0x89, 0x8B},  // F11
    {0x7B, 0x86, 0x88, 0x8A, 0x8C},  // F12
};

bool IsModifierOrLock(uint16_t vk) {
  return vk == VkShift || vk == VkControl || vk == VkMenu || vk == VkPause || vk == VkCapital ||
         vk == VkNumLock || vk == VkScroll || (vk >= VkLeftWin && vk <= VkApps) ||
         (vk >= VkLeftShift && vk <= VkRightMenu);
}

Key Extended(unsigned scan) { return scan == 0 ? NoKey : static_cast<Key>(KeyExtended | scan); }

bool AltHeld(uint32_t state) { return (state & (LeftAltPressed | RightAltPressed)) != 0; }
bool CtrlHeld(uint32_t state) { return (state & (LeftCtrlPressed | RightCtrlPressed)) != 0; }
bool ShiftHeld(uint32_t state) { return (state & ShiftPressed) != 0; }

// The BIOS gives Alt the first say, then Ctrl, then Shift.
uint8_t ByModifier(uint32_t state, uint8_t plain, uint8_t shift, uint8_t ctrl, uint8_t alt) {
  if (AltHeld(state)) return alt;
  if (CtrlHeld(state)) return ctrl;
  return ShiftHeld(state) ? shift : plain;
}

// A keypad key that stands for a digit (Num Lock on or off) or for the dot, not a grey key.
bool IsKeypadDigitOrDot(const ConsoleKeyEvent& e) {
  if (e.virtual_key >= VkNumpad0 && e.virtual_key <= VkNumpad9) return true;
  if ((e.control_state & EnhancedKey) != 0) return false;
  return e.scan_code >= 0x47 && e.scan_code <= 0x53 && e.scan_code != 0x4A && e.scan_code != 0x4E;
}

Key FunctionKey(const ConsoleKeyEvent& e) {
  unsigned n = e.virtual_key - VkF1;
  return Extended(ByModifier(e.control_state, static_cast<uint8_t>(0x3B + n),
                             static_cast<uint8_t>(0x54 + n), static_cast<uint8_t>(0x5E + n),
                             static_cast<uint8_t>(0x68 + n)));
}

// Alt with a key of the typewriter block: its scan code, the digit row moved to 78h-83h.
Key AltKey(const ConsoleKeyEvent& e) {
  if (e.scan_code >= 0x02 && e.scan_code <= 0x0D) return Extended(e.scan_code + 0x76u);
  return Extended(e.scan_code);
}

}  // namespace

Key PcKeyOf(const ConsoleKeyEvent& e) {
  // A character typed as Alt and keypad digits arrives with the release of Alt.
  if (!e.down) return e.virtual_key == VkMenu && e.character != 0 ? e.character : NoKey;
  if (IsModifierOrLock(e.virtual_key)) return NoKey;
  // With Alt held the keypad builds a character code, as the BIOS does: its keys give nothing
  // going down, and the character comes with Alt's release.
  if (AltHeld(e.control_state) && IsKeypadDigitOrDot(e)) return NoKey;
  if (e.virtual_key >= VkF1 && e.virtual_key <= VkF10) return FunctionKey(e);
  for (const ExtendedRow& row : ExtendedKeys)
    if (row.virtual_key == e.virtual_key)
      return Extended(ByModifier(e.control_state, row.plain, row.shift, row.ctrl, row.alt));
  // Right Alt with Ctrl is AltGr, which types characters on many layouts.
  bool alt_only = AltHeld(e.control_state) && !CtrlHeld(e.control_state);
  if (e.virtual_key == VkEscape) return alt_only ? Extended(0x01) : 27;
  if (e.virtual_key == VkTab && ShiftHeld(e.control_state)) return Extended(0x0F);
  if (alt_only && e.scan_code != 0) return AltKey(e);
  if (e.character != 0) return e.character;
  // Keys without a character, such as Ctrl-2, are their scan code as an extended key.
  return e.virtual_key == 0 ? NoKey : Extended(e.scan_code);
}
