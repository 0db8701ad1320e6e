// The answer line editor as keys in and line state out; the screen is drawn elsewhere.
#pragma once
#include "platform/keys.h"

constexpr int LineCapacity = 255;

struct LineEdit {
  char text[LineCapacity];
  int length;
  int cursor;
  bool insert;
};

enum KeyEffect { KeyEdited, KeyAccepted, KeyBroke, KeyBell, KeyTooLong };

struct GroupEffect {
  KeyEffect end;  // KeyEdited, KeyAccepted or KeyBroke
  bool bell;
};

void StartLine(LineEdit& line);
// One key. KeyTooLong leaves the line as it was.
KeyEffect ApplyKey(LineEdit& line, Key key);
// Keys taken together from the keyboard buffer: when one of them would make the line too long,
// none of them is taken. The group should end at its first Enter or Ctrl-C.
GroupEffect ApplyKeyGroup(LineEdit& line, const Key* keys, int count);
