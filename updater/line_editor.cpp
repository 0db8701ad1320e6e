// Editing keys of the answer line: overwrite and insert modes, word moves, the 255-character limit.
#include "line_editor.h"

namespace {

// ASCII letters and digits only, so blanks, punctuation and codes above 127 all separate words.
bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool StartsWord(const LineEdit& l, int i) {
  // The test for 0 comes first so that the character before the line is never read.
  return IsWordChar(l.text[i]) && (i == 0 || !IsWordChar(l.text[i - 1]));
}

// Ctrl-letters that are taken into the line like printable characters.
bool IsTypedControl(Key k) {
  switch (k) {
    case 1:
    case 4:
    case 15:
    case 16:
    case 17:
    case 19:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
      return true;
    default:
      return false;
  }
}

bool IsIgnored(Key k) {
  return k == 10 || k == 20 || (k >= KeyF1 && k <= KeyF10) || k == KeyF11 || k == KeyF12;
}

KeyEffect Type(LineEdit& l, char c) {
  // Overwriting needs no room, so it still works on a full line; only inserting and appending can
  // be refused.
  if (!l.insert && l.cursor < l.length) {
    l.text[l.cursor++] = c;
    return KeyEdited;
  }
  if (l.length == LineCapacity) return KeyTooLong;
  // Runs from the end down so that each character is copied before its place is overwritten. At
  // the end of the line nothing moves and this is a plain append.
  for (int i = l.length; i > l.cursor; --i) l.text[i] = l.text[i - 1];
  l.text[l.cursor++] = c;
  ++l.length;
  return KeyEdited;
}

KeyEffect TypeTab(LineEdit& l) {
  // The blanks go in one by one and the limit may be met halfway, so a copy is kept to undo those
  // already typed.
  LineEdit before = l;
  // Blanks up to the next multiple of 8: 6 from cursor 2, a full 8 from cursor 8.
  for (int n = 8 - l.cursor % 8; n > 0; --n) {
    if (Type(l, ' ') == KeyTooLong) {
      l = before;
      return KeyTooLong;
    }
  }
  return KeyEdited;
}

void DeleteAt(LineEdit& l, int i) {
  // Makes Del at the end of the line and Backspace on an empty line do nothing.
  if (i < 0 || i >= l.length) return;
  for (int j = i; j + 1 < l.length; ++j) l.text[j] = l.text[j + 1];
  --l.length;
}

void Backspace(LineEdit& l) {
  // With nothing to the left, the character under the cursor goes instead.
  if (l.cursor == 0) return DeleteAt(l, 0);
  DeleteAt(l, --l.cursor);
}

int WordStartLeft(const LineEdit& l) {
  for (int i = l.cursor - 1; i > 0; --i)
    if (StartsWord(l, i)) return i;
  // The start of the line is the stop even when no word begins there.
  return 0;
}

int WordStartRight(const LineEdit& l) {
  // Starts one past the cursor, so a cursor already on a word start moves on to the next word.
  for (int i = l.cursor + 1; i < l.length; ++i)
    if (StartsWord(l, i)) return i;
  return l.length;
}

// Keys that move or erase and switch insert mode off.
bool ApplyMove(LineEdit& l, Key k, KeyEffect* effect) {
  *effect = KeyEdited;
  switch (k) {
    case 13:
      *effect = KeyAccepted;
      break;
    // Moves nothing, but still reaches the line below that switches insert off.
    case 10:
      break;
    case 29:
    case KeyLeft:
      if (l.cursor > 0) --l.cursor;
      break;
    case 28:
    case KeyRight:
      if (l.cursor < l.length)
        ++l.cursor;
      else
        *effect = Type(l, ' ');
      // A refused blank leaves the line as it was, its mode included.
      if (*effect != KeyTooLong) l.insert = false;
      // Returns here because the shared ending would switch insert off after a refused blank too.
      return true;
    case 11:
    case KeyHome:
      l.cursor = 0;
      break;
    case 14:
    case KeyEnd:
      l.cursor = l.length;
      break;
    case 2:
    case KeyCtrlLeft:
      l.cursor = WordStartLeft(l);
      break;
    case 6:
    case KeyCtrlRight:
      l.cursor = WordStartRight(l);
      break;
    case 5:
    case KeyCtrlEnd:
      l.length = l.cursor;
      break;
    case 27:
    case 21:
      l.length = l.cursor = 0;
      break;
    default:
      return false;
  }
  l.insert = false;
  return true;
}

}  // namespace

void StartLine(LineEdit& line) {
  // The text is not cleared; only its first `length` characters count.
  line.length = 0;
  line.cursor = 0;
  line.insert = false;
}

KeyEffect ApplyKey(LineEdit& l, Key k) {
  KeyEffect effect;
  if (ApplyMove(l, k, &effect)) return effect;
  if ((k >= 32 && k <= 255) || IsTypedControl(k)) return Type(l, static_cast<char>(k));
  switch (k) {
    case 3:
    case KeyCtrlBreak:
      return KeyBroke;
    case 8:
      Backspace(l);
      return KeyEdited;
    case KeyDel:
      DeleteAt(l, l.cursor);
      return KeyEdited;
    case 9:
      return TypeTab(l);
    case 18:
    case KeyIns:
      l.insert = !l.insert;
      return KeyEdited;
    default:
      return IsIgnored(k) ? KeyEdited : KeyBell;
  }
}

GroupEffect ApplyKeyGroup(LineEdit& line, const Key* keys, int count) {
  // The keys work on a copy, so a refused group leaves the caller's line untouched.
  LineEdit edited = line;
  bool bell = false;
  for (int i = 0; i < count; ++i) {
    KeyEffect effect = ApplyKey(edited, keys[i]);
    // Drops the keys of the group already applied as well, and reports no end, so editing goes on.
    if (effect == KeyTooLong) return GroupEffect{KeyEdited, true};
    if (effect == KeyBell) bell = true;
    // Keys after this one in the group are not looked at.
    if (effect == KeyAccepted || effect == KeyBroke) {
      line = edited;
      return GroupEffect{effect, bell};
    }
  }
  line = edited;
  return GroupEffect{KeyEdited, bell};
}
