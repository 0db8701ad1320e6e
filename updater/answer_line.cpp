// The answer line on the console: key groups from the buffer, echo after the prompt, the bell.
#include "answer_line.h"

#include "console_output.h"
#include "fatal_report.h"
#include "platform/console.h"

namespace {

constexpr int GroupMax = 16;

// Where the line is echoed: its first character's place, kept true across scrolling.
struct LineView {
  ScreenPos start;
  unsigned scrolls;
  int shown;
};

// Never past the last row that scrolls: the one below it is not the line's.
ScreenPos PlaceOf(const LineView& view, int index) {
  int offset = view.start.col - 1 + index;
  int row = view.start.row + offset / ScreenWidth();
  int last = ScreenHeight() - 1;
  return ScreenPos{row > last ? last : row, offset % ScreenWidth() + 1};
}

void FollowScrolls(LineView& view) {
  view.start.row -= static_cast<int>(ScreenScrolls() - view.scrolls);
  view.scrolls = ScreenScrolls();
}

// Rows can scroll between two echoes too, where a smaller screen replaces the old one.
void ShowLine(LineView& view, const LineEdit& line, int cursor) {
  FollowScrolls(view);
  ScreenSetCursor(view.start);
  for (int i = 0; i < line.length; ++i) ScreenPut(line.text[i]);
  for (int i = line.length; i < view.shown; ++i) ScreenPut(' ');
  FollowScrolls(view);
  view.shown = line.length;
  ScreenSetCursor(PlaceOf(view, cursor));
}

// The echo of redirected output is the finished line, written once.
void Echo(LineView& view, const LineEdit& line, int cursor) {
  if (StdoutIsConsole()) return ShowLine(view, line, cursor);
  Require(StdoutWrite(line.text, static_cast<size_t>(line.length)));
}

bool EndsGroup(Key key) {
  return key == 13 || key == 3 || key == KeyCtrlBreak || key == KeyInputEnded;
}

int ReadKeyGroup(Key* keys) {
  int count = 0;
  keys[count++] = ReadKey();
  while (count < GroupMax && !EndsGroup(keys[count - 1]) && KeyWaiting()) keys[count++] = ReadKey();
  return count;
}

// Each byte of redirected input is the key with that code.
Key ReadRedirectedKey() {
  if (TakeBreak()) return KeyCtrlBreak;
  int byte = ReadStdinByte();
  if (byte == StdinBreak) return KeyCtrlBreak;
  if (byte < 0) return KeyInputEnded;
  return static_cast<Key>(byte == 0 ? KeyExtended | 0xFF : byte);
}

}  // namespace

NOINLINE void ReadAnswerLine(LineEdit& line) {
  StartLine(line);
  LineView view{StdoutIsConsole() ? ScreenCursor() : ScreenPos{1, 1}, ScreenScrolls(), 0};
  for (;;) {
    Key keys[GroupMax];
    int count = 1;
    if (StdinIsConsole())
      count = ReadKeyGroup(keys);
    else
      keys[0] = ReadRedirectedKey();
    // Input that ends (a redirection, or a keyboard that is gone) can never finish the answer.
    bool ended = keys[count - 1] == KeyInputEnded;
    GroupEffect effect = ApplyKeyGroup(line, keys, ended ? count - 1 : count);
    if (effect.bell) SoundBell();
    if (ended) {
      Echo(view, line, line.cursor);
      RaiseFatalError(ErrorInputPastEnd, CALLER);
    }
    if (effect.end == KeyEdited) {
      if (StdoutIsConsole()) ShowLine(view, line, line.cursor);
      continue;
    }
    Echo(view, line, effect.end == KeyBroke ? line.length : line.cursor);
    if (effect.end == KeyBroke) ReportBreak();
    WriteLineEnd();
    return;
  }
}
