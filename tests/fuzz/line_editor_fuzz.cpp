// The line editor fed key sequences, one key or one keyboard group at a time, against a plain
// model of the key table. Input: operations, each a control byte and its keys; a key is one
// byte, or a 0 byte and the scan code of an extended key.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "line_editor.h"

namespace {

struct Model {
  std::string text;
  int cursor = 0;
  bool insert = false;
};

bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool StartsWord(const Model& m, int i) {
  return IsWordChar(m.text[i]) && (i == 0 || !IsWordChar(m.text[i - 1]));
}

bool IsTypedControl(Key k) {
  return k == 1 || k == 4 || (k >= 15 && k <= 17) || k == 19 || (k >= 22 && k <= 26);
}

bool SwitchesInsertOff(Key k) {
  switch (k) {
    case 13:
    case 10:
    case 29:
    case KeyLeft:
    case 28:
    case KeyRight:
    case 11:
    case KeyHome:
    case 14:
    case KeyEnd:
    case 2:
    case KeyCtrlLeft:
    case 6:
    case KeyCtrlRight:
    case 5:
    case KeyCtrlEnd:
    case 27:
    case 21:
      return true;
    default:
      return false;
  }
}

bool LeavesLine(Key k) {
  return k == 10 || k == 20 || (k >= KeyF1 && k <= KeyF10) || k == KeyF11 || k == KeyF12;
}

int Length(const Model& m) { return static_cast<int>(m.text.size()); }

KeyEffect Type(Model& m, char c) {
  if (!m.insert && m.cursor < Length(m)) {
    m.text[m.cursor++] = c;
    return KeyEdited;
  }
  if (Length(m) == LineCapacity) return KeyTooLong;
  m.text.insert(m.text.begin() + m.cursor++, c);
  return KeyEdited;
}

int WordLeft(const Model& m) {
  for (int i = m.cursor - 1; i >= 0; --i)
    if (StartsWord(m, i)) return i;
  return 0;
}

int WordRight(const Model& m) {
  for (int i = m.cursor + 1; i < Length(m); ++i)
    if (StartsWord(m, i)) return i;
  return Length(m);
}

KeyEffect MoveOrErase(Model& m, Key k) {
  if (k == 29 || k == KeyLeft) m.cursor = m.cursor > 0 ? m.cursor - 1 : 0;
  if (k == 11 || k == KeyHome) m.cursor = 0;
  if (k == 14 || k == KeyEnd) m.cursor = Length(m);
  if (k == 2 || k == KeyCtrlLeft) m.cursor = WordLeft(m);
  if (k == 6 || k == KeyCtrlRight) m.cursor = WordRight(m);
  if (k == 5 || k == KeyCtrlEnd) m.text.resize(m.cursor);
  if (k == 27 || k == 21) m.text.clear(), m.cursor = 0;
  if (k == 28 || k == KeyRight) {
    if (m.cursor == Length(m)) return Type(m, ' ');
    ++m.cursor;
  }
  return k == 13 ? KeyAccepted : KeyEdited;
}

KeyEffect ModelKeyBody(Model& m, Key k) {
  if (SwitchesInsertOff(k)) {
    m.insert = false;
    return MoveOrErase(m, k);
  }
  if ((k >= 32 && k <= 255) || IsTypedControl(k)) return Type(m, static_cast<char>(k));
  if (k == 3 || k == KeyCtrlBreak) return KeyBroke;
  // Backspace at the start of the line deletes the character under the cursor, as Del does.
  if (k == 8 && m.cursor > 0)
    m.text.erase(--m.cursor, 1);
  else if ((k == 8 || k == KeyDel) && m.cursor < Length(m))
    m.text.erase(m.cursor, 1);
  if (k == 18 || k == KeyIns) m.insert = !m.insert;
  for (int n = 8 - m.cursor % 8; k == 9 && n > 0; --n)
    if (Type(m, ' ') == KeyTooLong) return KeyTooLong;
  bool known = k == 8 || k == KeyDel || k == 18 || k == KeyIns || k == 9 || LeavesLine(k);
  return known ? KeyEdited : KeyBell;
}

// A key that is refused, or that only rings the bell, is not taken at all.
KeyEffect ModelKey(Model& m, Key k) {
  Model before = m;
  KeyEffect effect = ModelKeyBody(m, k);
  if (effect == KeyTooLong || effect == KeyBell) m = before;
  return effect;
}

GroupEffect ModelGroup(Model& m, const Key* keys, int count) {
  Model edited = m;
  bool bell = false;
  for (int i = 0; i < count; ++i) {
    KeyEffect effect = ModelKey(edited, keys[i]);
    if (effect == KeyTooLong) return GroupEffect{KeyEdited, true};
    bell = bell || effect == KeyBell;
    if (effect == KeyAccepted || effect == KeyBroke) {
      m = edited;
      return GroupEffect{effect, bell};
    }
  }
  m = edited;
  return GroupEffect{KeyEdited, bell};
}

void CheckSame(const LineEdit& line, const Model& m) {
  FUZZ_CHECK(line.length >= 0 && line.length <= LineCapacity);
  FUZZ_CHECK(line.cursor >= 0 && line.cursor <= line.length);
  FUZZ_CHECK(line.length == Length(m) && line.cursor == m.cursor && line.insert == m.insert);
  FUZZ_CHECK(std::string(line.text, line.length) == m.text);
}

struct Input {
  const uint8_t* at;
  const uint8_t* end;
};

bool TakeKey(Input& in, Key* key) {
  if (in.at == in.end) return false;
  *key = *in.at++;
  if (*key != 0) return true;
  if (in.at == in.end) return false;
  *key = static_cast<Key>(KeyExtended | *in.at++);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, data + size};
  LineEdit line;
  StartLine(line);
  Model model;
  Key keys[16];
  while (in.at != in.end) {
    uint8_t control = *in.at++;
    int count = control >> 2 & 15;
    if (control % 4 == 3) {
      StartLine(line);
      model = Model{};
    } else if (control % 4 == 1) {
      // A group of keys from the keyboard buffer, 1 to 16 of them.
      int n = 0;
      while (n <= count && TakeKey(in, &keys[n])) ++n;
      GroupEffect got = ApplyKeyGroup(line, keys, n);
      GroupEffect want = ModelGroup(model, keys, n);
      FUZZ_CHECK(got.end == want.end && got.bell == want.bell);
    } else {
      // One key, or one key held down (up to 61 times).
      Key key;
      if (!TakeKey(in, &key)) break;
      for (int i = control % 4 == 2 ? count * 4 : 0; i >= 0; --i) {
        FUZZ_CHECK(ApplyKey(line, key) == ModelKey(model, key));
        CheckSame(line, model);
      }
    }
    CheckSame(line, model);
  }
  return 0;
}
