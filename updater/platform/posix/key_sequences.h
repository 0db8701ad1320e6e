// Terminal bytes turned into PC key codes, and PC characters into the glyphs a terminal shows.
#pragma once
#include <cstddef>

#include "platform/keys.h"

// A key sequence the table does not know: taken whole, given as a key with no use of its own.
constexpr Key KeyUnknown = KeyExtended | 0xFF;

struct KeyDecoded {
  Key key;
  size_t used;  // bytes the key took; 0 when the bytes so far may begin a longer sequence
};

// Decodes the first key of `bytes`. `settled` says no further byte will join them (the wait for
// one has passed), so a lone ESC is the Esc key. With `utf8` a character of the terminal's
// encoding becomes its code page 437 byte.
KeyDecoded DecodeKey(const unsigned char* bytes, size_t count, bool settled, bool utf8);

// The code page 437 glyph of a byte in UTF-8, NUL-terminated.
const char* Cp437Glyph(unsigned char byte);
