// Key sequences of VT100, xterm, rxvt and the Linux console, decoded to PC key codes.
#include "key_sequences.h"

#include <cstring>

namespace {

constexpr unsigned char Esc = 27;

// The columns of a pad key's codes: alone or with Shift, with Ctrl, with Alt.
enum Modifier { WithNone, WithCtrl, WithAlt };

enum PadKey {
  PadUp,
  PadDown,
  PadRight,
  PadLeft,
  PadHome,
  PadEnd,
  PadIns,
  PadDel,
  PadPgUp,
  PadPgDn,
  PadF1,
  PadF11 = PadF1 + 10,
  PadF12,
  PadNone
};

// BIOS scan codes of the enhanced keyboard.
const unsigned char PadCodes[][3] = {
    {0x48, 0x8D, 0x98}, {0x50, 0x91, 0xA0}, {0x4D, 0x74, 0x9D}, {0x4B, 0x73, 0x9B},
    {0x47, 0x77, 0x97}, {0x4F, 0x75, 0x9F}, {0x52, 0x92, 0xA2}, {0x53, 0x93, 0xA3},
    {0x49, 0x84, 0x99}, {0x51, 0x76, 0xA1}, {0x3B, 0x5E, 0x68}, {0x3C, 0x5F, 0x69},
    {0x3D, 0x60, 0x6A}, {0x3E, 0x61, 0x6B}, {0x3F, 0x62, 0x6C}, {0x40, 0x63, 0x6D},
    {0x41, 0x64, 0x6E}, {0x42, 0x65, 0x6F}, {0x43, 0x66, 0x70}, {0x44, 0x67, 0x71},
    {0x85, 0x89, 0x8B}, {0x86, 0x8A, 0x8C},
};

// Shifted function keys have codes of their own; other shifted pad keys are the plain ones.
Key PadCode(PadKey pad, Modifier modifier, bool shift) {
  if (pad == PadNone) return KeyUnknown;
  if (shift && modifier == WithNone && pad >= PadF1) {
    if (pad == PadF11 || pad == PadF12) return KeyExtended | (0x87 + (pad - PadF11));
    return KeyExtended | (0x54 + (pad - PadF1));
  }
  return KeyExtended | PadCodes[pad][modifier];
}

// The xterm modifier parameter is 1 plus a mask: 1 Shift, 2 Alt, 4 Ctrl.
Key ModifiedPad(PadKey pad, int parameter) {
  int mask = parameter > 1 ? parameter - 1 : 0;
  Modifier modifier = (mask & 4) ? WithCtrl : (mask & 2) ? WithAlt : WithNone;
  return PadCode(pad, modifier, (mask & 1) != 0);
}

PadKey LetterPad(unsigned char final) {
  switch (final) {
    case 'A':
      return PadUp;
    case 'B':
      return PadDown;
    case 'C':
      return PadRight;
    case 'D':
      return PadLeft;
    case 'H':
      return PadHome;
    case 'F':
      return PadEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return static_cast<PadKey>(PadF1 + (final - 'P'));
    default:
      return PadNone;
  }
}

// The number before '~' in ESC [ n ~.
PadKey TildePad(int number) {
  switch (number) {
    case 1:
    case 7:
      return PadHome;
    case 2:
      return PadIns;
    case 3:
      return PadDel;
    case 4:
    case 8:
      return PadEnd;
    case 5:
      return PadPgUp;
    case 6:
      return PadPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<PadKey>(PadF1 + number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<PadKey>(PadF1 + number - 12);
    case 23:
      return PadF11;
    case 24:
      return PadF12;
    default:
      return PadNone;
  }
}

struct Sequence {
  int numbers[2];  // the first two parameters, 0 where absent
  bool odd;        // a private marker or more than the two numbers
  unsigned char final;
};

Key CsiKey(const Sequence& s) {
  if (s.odd) return KeyUnknown;
  int modifier = s.numbers[1] > 0 ? s.numbers[1] : s.numbers[0];
  switch (s.final) {
    case 'Z':
      return KeyExtended | 0x0F;
    case '~':
      return ModifiedPad(TildePad(s.numbers[0]), s.numbers[1]);
    case '^':
      return ModifiedPad(TildePad(s.numbers[0]), 5);  // rxvt's Ctrl forms
    case '@':
      return ModifiedPad(TildePad(s.numbers[0]), 6);
    case '$':
      return ModifiedPad(TildePad(s.numbers[0]), 2);
    default:
      return ModifiedPad(LetterPad(s.final), modifier);
  }
}

Key Ss3Key(const Sequence& s) {
  switch (s.final) {
    case 'a':
      return KeyExtended | 0x8D;  // rxvt's Ctrl arrows
    case 'b':
      return KeyExtended | 0x91;
    case 'c':
      return KeyExtended | 0x74;
    case 'd':
      return KeyExtended | 0x73;
    case 'M':
      return 13;
    default:
      return s.odd ? KeyUnknown : ModifiedPad(LetterPad(s.final), s.numbers[0]);
  }
}

// Reads parameters from `at` up to the final byte. Gives the bytes used, 0 when the sequence is
// not complete yet, or the place of a byte that cannot belong to it (negated).
long ScanSequence(const unsigned char* b, size_t count, size_t at, Sequence* s) {
  *s = Sequence{{0, 0}, false, 0};
  int field = 0;
  for (size_t i = at; i < count; ++i) {
    unsigned char c = b[i];
    if (c >= '0' && c <= '9') {
      if (field < 2 && s->numbers[field] < 10000)
        s->numbers[field] = s->numbers[field] * 10 + c - '0';
    } else if (c == ';') {
      if (++field >= 2) s->odd = true;
    } else if (c >= 0x3A && c <= 0x3F) {  // sub-parameters and private markers
      s->odd = true;
    } else if ((c >= 0x40 && c <= 0x7E) || c == '$') {
      s->final = c;
      return static_cast<long>(i + 1);
    } else if (c < 0x20 || c > 0x7E) {
      return -static_cast<long>(i);
    }
  }
  return 0;
}

KeyDecoded DecodeIntroduced(const unsigned char* b, size_t count, bool settled) {
  bool csi = b[1] == '[';
  if (csi && count >= 3 && b[2] == '[') {  // the Linux console's F1 to F5: ESC [ [ A
    if (count == 3) return settled ? KeyDecoded{KeyUnknown, 3} : KeyDecoded{0, 0};
    if (b[3] >= 'A' && b[3] <= 'E')
      return KeyDecoded{PadCode(static_cast<PadKey>(PadF1 + b[3] - 'A'), WithNone, false), 4};
    return KeyDecoded{KeyUnknown, 3};
  }
  Sequence s;
  long end = ScanSequence(b, count, 2, &s);
  if (end == 0) return settled ? KeyDecoded{KeyUnknown, count} : KeyDecoded{0, 0};
  if (end < 0) return KeyDecoded{KeyUnknown, static_cast<size_t>(-end)};
  return KeyDecoded{csi ? CsiKey(s) : Ss3Key(s), static_cast<size_t>(end)};
}

KeyDecoded DecodeEscape(const unsigned char* b, size_t count, bool settled) {
  if (count == 1) return settled ? KeyDecoded{27, 1} : KeyDecoded{0, 0};
  if (b[1] != '[' && b[1] != 'O') return KeyDecoded{27, 1};
  return DecodeIntroduced(b, count, settled);
}

size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// A character of the terminal's encoding as the code page 437 byte that shows the same glyph;
// bytes that are not UTF-8 pass as they are.
KeyDecoded DecodeUtf8(const unsigned char* b, size_t count, bool settled) {
  size_t length = Utf8Length(b[0]);
  for (size_t i = 1; i < length; ++i) {
    if (i == count) return settled ? KeyDecoded{b[0], 1} : KeyDecoded{0, 0};
    if ((b[i] & 0xC0) != 0x80) return KeyDecoded{b[0], 1};
  }
  if (length == 1) return KeyDecoded{b[0], 1};
  for (unsigned byte = 128; byte < 256; ++byte) {
    const char* glyph = Cp437Glyph(static_cast<unsigned char>(byte));
    if (std::strlen(glyph) == length && std::memcmp(glyph, b, length) == 0)
      return KeyDecoded{static_cast<Key>(byte), length};
  }
  return KeyDecoded{KeyUnknown, length};
}

const char* const Glyphs[256] = {
    " ", "☺", "☻",  "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀",  "♪", "♫", "☼",
    "►", "◄", "↕",  "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟",  "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",",  "-", ".", "/",
    "0", "1", "2",  "3", "4", "5", "6", "7", "8", "9", ":", ";", "<",  "=", ">", "?",
    "@", "A", "B",  "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",  "M", "N", "O",
    "P", "Q", "R",  "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b",  "c", "d", "e", "f", "g", "h", "i", "j", "k", "l",  "m", "n", "o",
    "p", "q", "r",  "s", "t", "u", "v", "w", "x", "y", "z", "{", "|",  "}", "~", "⌂",
    "Ç", "ü", "é",  "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î",  "ì", "Ä", "Å",
    "É", "æ", "Æ",  "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£",  "¥", "₧", "ƒ",
    "á", "í", "ó",  "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼",  "¡", "«", "»",
    "░", "▒", "▓",  "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝",  "╜", "╛", "┐",
    "└", "┴", "┬",  "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠",  "═", "╬", "╧",
    "╨", "╤", "╥",  "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄",  "▌", "▐", "▀",
    "α", "ß", "Γ",  "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞",  "φ", "ε", "∩",
    "≡", "±", "≥",  "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ",  "²", "■", "\xc2\xa0",
};

}  // namespace

KeyDecoded DecodeKey(const unsigned char* bytes, size_t count, bool settled, bool utf8) {
  if (count == 0) return KeyDecoded{0, 0};
  unsigned char first = bytes[0];
  if (first == Esc) return DecodeEscape(bytes, count, settled);
  if (first == 0) return KeyDecoded{KeyExtended | 0x03, 1};  // Ctrl-@, as the PC gives it
  if (first == 127) return KeyDecoded{8, 1};                 // a terminal's Backspace
  if (first >= 0x80 && utf8) return DecodeUtf8(bytes, count, settled);
  return KeyDecoded{first, 1};
}

const char* Cp437Glyph(unsigned char byte) { return Glyphs[byte]; }
