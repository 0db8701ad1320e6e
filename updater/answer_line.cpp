// The answer line on the console: key groups from the buffer, echo after the prompt, the bell.
#include "answer_line.h"

#include "console_output.h"
#include "fatal_report.h"
#include "platform/console.h"

namespace {

constexpr int GroupMax = 16;

// Where the line is echoed: the place right after the prompt, kept true across scrolling, and
// the width at which the last echo was laid out.
struct LineView {
  ScreenPos start;
  unsigned scrolls;
  int shown;
  int width;
};

int Smaller(int a, int b) { return a < b ? a : b; }

// Character `index` laid out from the start at `width` columns: a start past the last column
// (the prompt's tail, cut by a narrower screen) wraps as the prompt would have.
ScreenPos LaidOut(const LineView& view, int index, int width) {
  int offset = view.start.col - 1 + index;
  return ScreenPos{view.start.row + offset / width, offset % width + 1};
}

// Never past the last row that scrolls: the one below it is not the line's.
ScreenPos PlaceOf(const LineView& view, int index) {
  ScreenPos place = LaidOut(view, index, ScreenWidth());
  place.row = Smaller(place.row, ScreenHeight() - 1);
  return place;
}

void FollowScrolls(LineView& view) {
  view.start.row -= static_cast<int>(ScreenScrolls() - view.scrolls);
  view.scrolls = ScreenScrolls();
}

// The echo as it was laid out at another width becomes blank, so that no row keeps a piece of
// it; rows that have scrolled away and cells past the new width are gone already.
void Unshow(LineView& view) {
  int width = ScreenWidth(), last = ScreenHeight() - 1;
  for (int i = 0; i < view.shown;) {
    ScreenPos at = LaidOut(view, i, view.width);
    int run = Smaller(view.width - at.col + 1, view.shown - i);
    if (at.row >= 1 && at.row <= last && at.col <= width)
      ScreenBlank(at, Smaller(run, width - at.col + 1));
    i += run;
  }
  view.shown = 0;
  view.width = width;
}

// A start that a narrower screen pushed below the rows that scroll is brought up by scrolling,
// never by writing over the prompt.
void StartOnScreen(LineView& view) {
  int last = ScreenHeight() - 1;
  for (int over = LaidOut(view, 0, view.width).row - last; over > 0; --over) {
    ScreenSetCursor(ScreenPos{last, ScreenWidth()});
    ScreenPut('\r');
    ScreenPut('\n');
  }
  FollowScrolls(view);
}

// Rows can scroll between two echoes too, where a smaller screen replaces the old one.
void ShowLine(LineView& view, const LineEdit& line, int cursor) {
  FollowScrolls(view);
  if (view.width != ScreenWidth()) Unshow(view);
  StartOnScreen(view);
  ScreenSetCursor(PlaceOf(view, 0));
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
  LineView view{StdoutIsConsole() ? ScreenCursor() : ScreenPos{1, 1}, ScreenScrolls(), 0,
                ScreenWidth()};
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
