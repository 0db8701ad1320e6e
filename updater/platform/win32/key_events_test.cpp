// Console key events, as Windows and Wine deliver them, against the PC key codes they stand for.
#include "key_events.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* id;
  ConsoleKeyEvent event;
  Key key;
};

constexpr uint32_t Ctrl = LeftCtrlPressed, Alt = LeftAltPressed, Shift = ShiftPressed;
constexpr uint32_t AltGr = RightAltPressed | LeftCtrlPressed;
constexpr uint32_t NumLock = 0x20, Enhanced = EnhancedKey;

const Case Cases[] = {
    // Characters, control characters included.
    {"letter", {true, 'N', 0x31, 'n', 0}, 'n'},
    {"shifted letter", {true, 'N', 0x31, 'N', Shift}, 'N'},
    {"enter", {true, 0x0D, 0x1C, 13, 0}, 13},
    {"ctrl-enter is line feed", {true, 0x0D, 0x1C, 10, Ctrl}, 10},
    {"backspace", {true, 0x08, 0x0E, 8, 0}, 8},
    {"tab", {true, 0x09, 0x0F, 9, 0}, 9},
    {"shift-tab", {true, 0x09, 0x0F, 9, Shift}, KeyExtended | 0x0F},
    {"ctrl-c is a character", {true, 'C', 0x2E, 3, Ctrl}, 3},
    {"ctrl-a", {true, 'A', 0x1E, 1, Ctrl}, 1},
    {"code page 437 character", {true, 0, 0, 0x82, 0}, 0x82},
    {"keypad digit with num lock", {true, 0x64, 0x4B, '4', NumLock}, '4'},
    {"altgr character", {true, 'Q', 0x10, '@', AltGr}, '@'},
    // Esc: Wine gives it without a character.
    {"esc", {true, 0x1B, 0x01, 27, 0}, 27},
    {"esc without character", {true, 0x1B, 0x01, 0, 0}, 27},
    {"alt-esc", {true, 0x1B, 0x01, 0, Alt}, KeyExtended | 0x01},
    // The grey and keypad keys, plain and with modifiers.
    {"left as wine gives it", {true, 0x25, 75, 0, 0}, KeyLeft},
    {"grey left", {true, 0x25, 0x4B, 0, Enhanced}, KeyLeft},
    {"keypad left without num lock", {true, 0x25, 0x4B, 0, 0}, KeyLeft},
    {"shift-left", {true, 0x25, 0x4B, 0, Shift}, KeyLeft},
    {"right", {true, 0x27, 0x4D, 0, Enhanced}, KeyRight},
    {"ctrl-left", {true, 0x25, 0x4B, 0, Ctrl | Enhanced}, KeyCtrlLeft},
    {"right ctrl-right", {true, 0x27, 0x4D, 0, RightCtrlPressed}, KeyCtrlRight},
    {"alt-grey-left", {true, 0x25, 0x4B, 0, Alt | Enhanced}, KeyExtended | 0x9B},
    {"home", {true, 0x24, 0x47, 0, 0}, KeyHome},
    {"ctrl-home", {true, 0x24, 0x47, 0, Ctrl}, KeyCtrlHome},
    {"end", {true, 0x23, 0x4F, 0, 0}, KeyEnd},
    {"ctrl-end", {true, 0x23, 79, 0, Ctrl}, KeyCtrlEnd},
    {"up", {true, 0x26, 0x48, 0, 0}, KeyUp},
    {"ctrl-up", {true, 0x26, 0x48, 0, Ctrl}, KeyExtended | 0x8D},
    {"down", {true, 0x28, 0x50, 0, 0}, KeyDown},
    {"pgup", {true, 0x21, 0x49, 0, 0}, KeyPgUp},
    {"pgdn", {true, 0x22, 0x51, 0, 0}, KeyPgDn},
    {"ctrl-pgdn", {true, 0x22, 0x51, 0, Ctrl}, KeyCtrlPgDn},
    {"ins", {true, 0x2D, 0x52, 0, Enhanced}, KeyIns},
    {"del", {true, 0x2E, 0x53, 0, Enhanced}, KeyDel},
    {"ctrl-del", {true, 0x2E, 0x53, 0, Ctrl}, KeyExtended | 0x93},
    {"keypad 5 without num lock", {true, 0x0C, 0x4C, 0, 0}, KeyExtended | 0x4C},
    // Function keys, whose scan codes differ from the BIOS codes from F11 on.
    {"f1", {true, 0x70, 0x3B, 0, 0}, KeyF1},
    {"f10", {true, 0x79, 0x44, 0, 0}, KeyF10},
    {"shift-f1", {true, 0x70, 0x3B, 0, Shift}, KeyExtended | 0x54},
    {"ctrl-f1", {true, 0x70, 0x3B, 0, Ctrl}, KeyExtended | 0x5E},
    {"alt-f10", {true, 0x79, 0x44, 0, Alt}, KeyExtended | 0x71},
    {"f11", {true, 0x7A, 0x57, 0, 0}, KeyF11},
    {"f12 as wine gives it", {true, 0x7B, 88, 0, 0}, KeyF12},
    {"alt-f12", {true, 0x7B, 0x58, 0, Alt}, KeyExtended | 0x8C},
    // Alt with the typewriter keys: their scan code, the digit row moved up.
    {"alt-x", {true, 'X', 0x2D, 'x', Alt}, KeyExtended | 0x2D},
    {"alt-1", {true, '1', 0x02, '1', Alt}, KeyExtended | 0x78},
    {"alt-equals", {true, 0xBB, 0x0D, '=', Alt}, KeyExtended | 0x83},
    {"right alt-x", {true, 'X', 0x2D, 0, RightAltPressed}, KeyExtended | 0x2D},
    // Keys without a character: the scan code as an extended key.
    {"ctrl-2", {true, '2', 0x03, 0, Ctrl}, KeyExtended | 0x03},
    // What is no key at all.
    {"release", {false, 'N', 0x31, 'n', 0}, NoKey},
    {"shift alone", {true, 0x10, 0x2A, 0, Shift}, NoKey},
    {"ctrl alone", {true, 0x11, 0x1D, 0, Ctrl}, NoKey},
    {"alt alone", {true, 0x12, 0x38, 0, Alt}, NoKey},
    {"caps lock", {true, 0x14, 0x3A, 0, 0}, NoKey},
    {"num lock", {true, 0x90, 0x45, 0, NumLock}, NoKey},
    {"windows key", {true, 0x5B, 0x5B, 0, Enhanced}, NoKey},
    {"empty event from an unknown sequence", {true, 0, 0, 0, 0}, NoKey},
    // Alt and keypad digits: the keys going down are none, the character comes with Alt's
    // release. Wine gives its terminal's Alt-Left without the grey key's flag, so it is none too.
    {"alt keypad 1 with num lock", {true, 0x61, 0x4F, 0, Alt | NumLock}, NoKey},
    {"alt keypad 0 with num lock", {true, 0x60, 0x52, 0, Alt | NumLock}, NoKey},
    {"alt keypad 6 with num lock", {true, 0x66, 0x4D, 0, Alt | NumLock}, NoKey},
    {"alt keypad 9 with right alt", {true, 0x69, 0x49, 0, RightAltPressed | NumLock}, NoKey},
    {"alt keypad 7 as home", {true, 0x24, 0x47, 0, Alt}, NoKey},
    {"alt keypad 1 as end", {true, 0x23, 0x4F, 0, Alt}, NoKey},
    {"alt keypad 0 as ins", {true, 0x2D, 0x52, 0, Alt}, NoKey},
    {"alt keypad 5 as clear", {true, 0x0C, 0x4C, 0, Alt}, NoKey},
    {"alt keypad left as wine gives it", {true, 0x25, 0x4B, 0, Alt}, NoKey},
    {"alt keypad dot", {true, 0x6E, 0x53, 0, Alt | NumLock}, NoKey},
    {"alt keypad del", {true, 0x2E, 0x53, 0, Alt}, NoKey},
    {"alt grey home", {true, 0x24, 0x47, 0, Alt | Enhanced}, KeyExtended | 0x97},
    {"alt grey del", {true, 0x2E, 0x53, 0, Alt | Enhanced}, KeyExtended | 0xA3},
    {"alt keypad minus", {true, 0x6D, 0x4A, 0, Alt | NumLock}, KeyExtended | 0x4A},
    {"alt keypad plus", {true, 0x6B, 0x4E, 0, Alt | NumLock}, KeyExtended | 0x4E},
    {"alt keypad digit release", {false, 0x61, 0x4F, 0, Alt | NumLock}, NoKey},
    {"alt keypad character on release", {false, 0x12, 0x38, 0x82, 0}, 0x82},
    {"alt keypad n on release with num lock", {false, 0x12, 0x38, 'n', NumLock}, 'n'},
    {"alt release alone", {false, 0x12, 0x38, 0, 0}, NoKey},
};

TEST(PcKeyOf, Table) {
  for (const Case& c : Cases) EXPECT_EQ(PcKeyOf(c.event), c.key) << c.id;
}

}  // namespace
