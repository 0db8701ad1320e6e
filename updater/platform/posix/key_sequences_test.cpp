// Terminal byte sequences against the PC key codes they stand for.
#include "key_sequences.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Tables of byte strings, each with the key and byte count it should give, run through DecodeKey
// by way of one small wrapper, and Cp437Glyph is checked against the same decoder. The escape
// sequence tables run with utf8 off, once settled and once not; the later decoding tests turn utf8
// on. Both results matter: ReadKey drops `used` bytes from its queue and hands on `key`, so a
// wrong count would spoil the next key as well.
struct KeyCase {
  const char* id;
  std::string bytes;
  Key key;
  // Bytes the key takes from the front, which may be fewer than were given: "ny" gives 'n' and 1,
  // and the second letter is left for the next call.
  size_t used;
};

// The length comes from the string and not from a terminator, so a 00h byte reaches the decoder;
// that row builds its string by count, since a literal would end at the zero. `settled` says that
// no more bytes will come, as ReadKey does when its wait runs out or its queue is full.
KeyDecoded Decode(const std::string& bytes, bool settled, bool utf8) {
  return DecodeKey(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), settled,
                   utf8);
}

// Every sequence decodes the same whether or not more bytes may come.
const KeyCase Sequences[] = {
    {"letter", "n", 'n', 1},
    {"enter", "\r", 13, 1},
    {"line feed", "\n", 10, 1},
    {"ctrl-c", "\x03", 3, 1},
    {"ctrl-h", "\x08", 8, 1},
    {"delete byte is backspace", "\x7f", 8, 1},
    {"nul is ctrl-at", std::string(1, '\0'), KeyExtended | 0x03, 1},
    {"tab", "\t", 9, 1},
    {"high byte without utf8 locale", "\x82", 0x82, 1},
    {"only the first key", "ny", 'n', 1},
    {"esc then letter", "\x1bn", 27, 1},
    {"esc esc", "\x1b\x1b", 27, 1},
    {"csi up", "\x1b[A", KeyUp, 3},
    {"csi down", "\x1b[B", KeyDown, 3},
    {"csi right", "\x1b[C", KeyRight, 3},
    {"csi left", "\x1b[D", KeyLeft, 3},
    {"ss3 up", "\x1bOA", KeyUp, 3},
    {"ss3 down", "\x1bOB", KeyDown, 3},
    {"ss3 right", "\x1bOC", KeyRight, 3},
    {"ss3 left", "\x1bOD", KeyLeft, 3},
    {"csi home", "\x1b[H", KeyHome, 3},
    {"csi 1~ home", "\x1b[1~", KeyHome, 4},
    {"csi 7~ home", "\x1b[7~", KeyHome, 4},
    {"ss3 home", "\x1bOH", KeyHome, 3},
    {"csi end", "\x1b[F", KeyEnd, 3},
    {"csi 4~ end", "\x1b[4~", KeyEnd, 4},
    {"csi 8~ end", "\x1b[8~", KeyEnd, 4},
    {"ss3 end", "\x1bOF", KeyEnd, 3},
    {"ins", "\x1b[2~", KeyIns, 4},
    {"del", "\x1b[3~", KeyDel, 4},
    {"pgup", "\x1b[5~", KeyPgUp, 4},
    {"pgdn", "\x1b[6~", KeyPgDn, 4},
    {"shift-up is up", "\x1b[1;2A", KeyUp, 6},
    {"ctrl-left", "\x1b[1;5D", KeyCtrlLeft, 6},
    {"ctrl-right", "\x1b[1;5C", KeyCtrlRight, 6},
    {"ctrl-up", "\x1b[1;5A", KeyExtended | 0x8D, 6},
    {"ctrl-down", "\x1b[1;5B", KeyExtended | 0x91, 6},
    {"ctrl-end letter", "\x1b[1;5F", KeyCtrlEnd, 6},
    {"ctrl-end tilde", "\x1b[4;5~", KeyCtrlEnd, 6},
    {"ctrl-end tilde 8", "\x1b[8;5~", KeyCtrlEnd, 6},
    {"ctrl-home letter", "\x1b[1;5H", KeyCtrlHome, 6},
    {"ctrl-home tilde", "\x1b[1;5~", KeyCtrlHome, 6},
    {"ctrl-pgdn", "\x1b[6;5~", KeyCtrlPgDn, 6},
    {"ctrl-pgup", "\x1b[5;5~", KeyExtended | 0x84, 6},
    {"ctrl-shift-left is ctrl-left", "\x1b[1;6D", KeyCtrlLeft, 6},
    {"ctrl-del", "\x1b[3;5~", KeyExtended | 0x93, 6},
    {"alt-up", "\x1b[1;3A", KeyExtended | 0x98, 6},
    {"alt-home", "\x1b[1;3H", KeyExtended | 0x97, 6},
    {"modifier as only number", "\x1b[5D", KeyCtrlLeft, 4},
    {"rxvt ctrl-left", "\x1bOd", KeyCtrlLeft, 3},
    {"rxvt ctrl-right", "\x1bOc", KeyCtrlRight, 3},
    {"rxvt ctrl-up", "\x1bOa", KeyExtended | 0x8D, 3},
    {"rxvt ctrl-end", "\x1b[8^", KeyCtrlEnd, 4},
    {"rxvt ctrl-home", "\x1b[7^", KeyCtrlHome, 4},
    {"rxvt shift-home", "\x1b[7$", KeyHome, 4},
    {"ss3 keypad enter", "\x1bOM", 13, 3},
    {"f1 ss3", "\x1bOP", KeyF1, 3},
    {"f2 ss3", "\x1bOQ", KeyExtended | 0x3C, 3},
    {"f3 ss3", "\x1bOR", KeyExtended | 0x3D, 3},
    {"f4 ss3", "\x1bOS", KeyExtended | 0x3E, 3},
    {"f1 csi 11~", "\x1b[11~", KeyF1, 5},
    {"f4 csi 14~", "\x1b[14~", KeyExtended | 0x3E, 5},
    {"f5", "\x1b[15~", KeyExtended | 0x3F, 5},
    {"f6", "\x1b[17~", KeyExtended | 0x40, 5},
    {"f7", "\x1b[18~", KeyExtended | 0x41, 5},
    {"f8", "\x1b[19~", KeyExtended | 0x42, 5},
    {"f9", "\x1b[20~", KeyExtended | 0x43, 5},
    {"f10", "\x1b[21~", KeyF10, 5},
    {"f11", "\x1b[23~", KeyF11, 5},
    {"f12", "\x1b[24~", KeyF12, 5},
    {"linux console f1", "\x1b[[A", KeyF1, 4},
    {"linux console f5", "\x1b[[E", KeyExtended | 0x3F, 4},
    {"shift-f1", "\x1b[1;2P", KeyExtended | 0x54, 6},
    {"ctrl-f1", "\x1b[1;5P", KeyExtended | 0x5E, 6},
    {"alt-f10", "\x1b[21;3~", KeyExtended | 0x71, 7},
    {"shift-f12", "\x1b[24;2~", KeyExtended | 0x88, 7},
    {"ctrl-f11", "\x1b[23;5~", KeyExtended | 0x89, 7},
    {"shift-tab", "\x1b[Z", KeyExtended | 0x0F, 3},
    {"csi sequence then a key", "\x1b[Dn", KeyLeft, 3},
    {"unknown tilde number", "\x1b[99~", KeyUnknown, 5},
    {"unknown final", "\x1b[1;5u", KeyUnknown, 6},
    {"unknown private marker", "\x1b[?1;2c", KeyUnknown, 7},
    {"three parameters", "\x1b[1;2;3~", KeyUnknown, 8},
    {"unknown ss3", "\x1bOx", KeyUnknown, 3},
    {"broken by a control byte", "\x1b[1\x1b[A", KeyUnknown, 3},
    {"broken at once", "\x1b[\r", KeyUnknown, 2},
    {"sub-parameters", "\x1b[1:2~", KeyUnknown, 6},
};

TEST(DecodeKey, SequencesGiveTheirPcKeys) {
  for (const KeyCase& c : Sequences) {
    // A finished or broken sequence must not wait, so both values have to give one answer. In
    // "\x1b[1\x1b[A" the second ESC breaks the first sequence after 3 bytes; those go as
    // KeyUnknown, and the ESC stays at the front to begin a whole KeyUp on the next call.
    for (bool settled : {false, true}) {
      KeyDecoded got = Decode(c.bytes, settled, false);
      EXPECT_EQ(got.key, c.key) << c.id << (settled ? " (settled)" : "");
      EXPECT_EQ(got.used, c.used) << c.id << (settled ? " (settled)" : "");
    }
  }
}

// The unsettled answer has no field, as it is the same for each row: nothing used.
struct PartialCase {
  const char* id;
  std::string bytes;
  Key settled_key;  // what the bytes are once no more will come
  size_t settled_used;
};

// Beginnings of sequences wait for more bytes, and are taken as they stand once settled.
const PartialCase Partials[] = {
    {"lone esc", "\x1b", 27, 1},
    {"csi introducer", "\x1b[", KeyUnknown, 2},
    {"ss3 introducer", "\x1bO", KeyUnknown, 2},
    {"csi with number", "\x1b[1", KeyUnknown, 3},
    {"csi with modifier", "\x1b[1;5", KeyUnknown, 5},
    {"linux console introducer", "\x1b[[", KeyUnknown, 3},
};

TEST(DecodeKey, PartialSequencesWaitUntilSettled) {
  for (const PartialCase& c : Partials) {
    KeyDecoded waiting = Decode(c.bytes, false, false);
    // Zero used asks for more bytes, and `key` goes unchecked because ReadKey ignores it then.
    // ReadKey waits up to 50 ms for the next byte before it decodes what it has as settled.
    EXPECT_EQ(waiting.used, 0u) << c.id;
    KeyDecoded settled = Decode(c.bytes, true, false);
    EXPECT_EQ(settled.key, c.settled_key) << c.id;
    // An unfinished sequence goes as a whole: "\x1b[1;5" takes all 5 bytes, or its '[' and digits
    // would turn up as typed keys.
    EXPECT_EQ(settled.used, c.settled_used) << c.id;
  }
}

// Even settled, no bytes give no key. ReadKey subtracts `used` from an unsigned count, so a 1 for
// an empty queue would wrap it round.
TEST(DecodeKey, NothingToDecode) { EXPECT_EQ(Decode("", true, false).used, 0u); }

// With a UTF-8 terminal a typed character becomes the code page 437 byte of the same glyph.
const KeyCase Utf8Cases[] = {
    {"e acute", "\xc3\xa9", 0x82, 2},
    {"c cedilla capital", "\xc3\x87", 0x80, 2},
    {"box corner", "\xe2\x94\x8c", 0xDA, 3},
    {"no-break space", "\xc2\xa0", 0xFF, 2},
    {"euro has no byte", "\xe2\x82\xac", KeyUnknown, 3},
    {"emoji has no byte", "\xf0\x9f\x98\x80", KeyUnknown, 4},
    {"stray continuation byte", "\xa9", 0xA9, 1},
    {"lead byte before ascii", "\xc3n", 0xC3, 1},
    {"ascii unchanged", "n", 'n', 1},
    {"followed by a key", "\xc3\xa9n", 0x82, 2},
};

TEST(DecodeKey, Utf8CharactersBecomeCodePageBytes) {
  for (const KeyCase& c : Utf8Cases) {
    // Settled, so that no row may wait. C3 A9 is U+00E9, whose code page byte is 82h, and takes 2
    // bytes; a C3 followed by 'n' passes as itself with 1 used, which leaves the 'n' to be a key
    // of its own.
    KeyDecoded got = Decode(c.bytes, true, true);
    EXPECT_EQ(got.key, c.key) << c.id;
    EXPECT_EQ(got.used, c.used) << c.id;
  }
}

TEST(DecodeKey, PartialUtf8WaitsThenPassesItsLeadByte) {
  // E2 opens a three-byte character and only two bytes are here.
  EXPECT_EQ(Decode("\xe2\x94", false, true).used, 0u);
  KeyDecoded settled = Decode("\xe2\x94", true, true);
  EXPECT_EQ(settled.key, 0xE2);
  // Only the lead byte goes, unlike an unfinished escape sequence, which is taken whole; 94h stays
  // for the next call.
  EXPECT_EQ(settled.used, 1u);
}

// Every high byte's glyph, typed back, is that byte: the screen and the keyboard agree.
TEST(Cp437Glyph, HighGlyphsDecodeToTheirOwnBytes) {
  // The counter is wider than a byte: an unsigned char would wrap from 255 to 0 and the loop would
  // not end.
  for (unsigned byte = 128; byte < 256; ++byte) {
    std::string glyph = Cp437Glyph(static_cast<unsigned char>(byte));
    KeyDecoded got = Decode(glyph, true, true);
    // Two bytes with the same glyph would fail here, as one glyph can decode to only one of them.
    EXPECT_EQ(got.key, byte) << byte;
    EXPECT_EQ(got.used, glyph.size()) << byte;
  }
}

// The round trip above shows only that both directions agree, and only from 128 up; these fixed
// characters pin the glyphs themselves, low bytes included. The literals must stay UTF-8 in the
// source to match.
TEST(Cp437Glyph, KnownGlyphs) {
  EXPECT_STREQ(Cp437Glyph('A'), "A");
  EXPECT_STREQ(Cp437Glyph(1), "☺");
  EXPECT_STREQ(Cp437Glyph(8), "◘");
  EXPECT_STREQ(Cp437Glyph(127), "⌂");
  EXPECT_STREQ(Cp437Glyph(0xB3), "│");
  EXPECT_STREQ(Cp437Glyph(0xE1), "ß");
  EXPECT_STREQ(Cp437Glyph(0xFE), "■");
  // 127 is left out because its glyph is not its own byte. EmitGlyph sends 32 to 126 to the
  // terminal without asking Cp437Glyph, so the two must agree here.
  for (unsigned byte = 32; byte < 127; ++byte)
    EXPECT_EQ(std::string(Cp437Glyph(static_cast<unsigned char>(byte))),
              std::string(1, static_cast<char>(byte)));
}

}  // namespace
