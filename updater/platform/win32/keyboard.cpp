// The console keyboard: key events as PC keys, the pause that takes nothing, Ctrl-Break.
#include <windows.h>

#include "platform/console.h"
#include "console_internal.h"
#include "key_events.h"
#include "screen.h"

namespace {

constexpr DWORD PeekMax = 256;
constexpr DWORD PollMs = 10;

// A key event repeated by the keyboard gives its key this many times more.
struct Repeat {
  Key key;
  unsigned more;
};

Repeat repeat;
INPUT_RECORD peeked[PeekMax];

HANDLE Input() { return GetStdHandle(STD_INPUT_HANDLE); }

ConsoleKeyEvent FieldsOf(const KEY_EVENT_RECORD& k) {
  return ConsoleKeyEvent{k.bKeyDown != 0, k.wVirtualKeyCode, k.wVirtualScanCode,
                         static_cast<uint8_t>(k.uChar.AsciiChar), k.dwControlKeyState};
}

Key KeyOfRecord(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT) return NoKey;
  return PcKeyOf(FieldsOf(record.Event.KeyEvent));
}

bool GoesDown(const INPUT_RECORD& record) {
  return record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown;
}

DWORD Peek() {
  DWORD count = 0;
  if (PeekConsoleInputA(Input(), peeked, PeekMax, &count) == 0) return 0;
  return count;
}

// Takes one event from the console; false when the console is gone.
bool TakeEvent(INPUT_RECORD* record) {
  DWORD got = 0;
  return ReadConsoleInputA(Input(), record, 1, &got) != 0 && got == 1;
}

enum Wake { WakeInput, WakeBreak, WakeConsoleGone };

Wake WaitForInput() {
  HANDLE waits[2] = {Input(), BreakEvent()};
  DWORD woke = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
  if (woke == WAIT_OBJECT_0) return WakeInput;
  return woke == WAIT_OBJECT_0 + 1 ? WakeBreak : WakeConsoleGone;
}

// A pause whose input is redirected runs its time; only a Ctrl-Break ends it early.
void SleepUnlessBreak(DWORD ms) { WaitForSingleObject(BreakEvent(), ms); }

}  // namespace

// Only events that arrive during the pause count, and any key going down ends it, Shift, Ctrl
// and Alt included. Nothing is taken from the buffer.
void Pause(unsigned seconds) {
  // Kept before the flush, so that a break that comes once the announcement shows is not lost.
  KeepBreaksFromNow();
  ScreenFlush();
  DWORD total = seconds * 1000, start = GetTickCount();
  if (!StdinIsConsole()) return SleepUnlessBreak(total);
  DWORD seen = Peek();
  for (DWORD passed = 0; passed < total; passed = GetTickCount() - start) {
    DWORD count = Peek();
    for (DWORD i = seen; i < count; ++i)
      if (GoesDown(peeked[i])) return;
    if (count < seen) return;  // someone else took input: something happened
    seen = count;
    if (WaitForSingleObject(BreakEvent(), PollMs) == WAIT_OBJECT_0) return;
  }
}

bool KeyWaiting() {
  if (repeat.more > 0) return true;
  DWORD count = Peek();
  for (DWORD i = 0; i < count; ++i)
    if (KeyOfRecord(peeked[i]) != NoKey) return true;
  return false;
}

Key ReadKey() {
  ScreenFlush();
  if (repeat.more > 0) {
    --repeat.more;
    return repeat.key;
  }
  for (;;) {
    if (TakeBreak()) return KeyCtrlBreak;
    Wake wake = WaitForInput();
    if (wake == WakeBreak) continue;
    INPUT_RECORD record;
    if (wake == WakeConsoleGone || !TakeEvent(&record)) return KeyInputEnded;
    Key key = KeyOfRecord(record);
    if (key == NoKey) continue;
    WORD times = record.Event.KeyEvent.wRepeatCount;
    repeat = Repeat{key, times > 1 ? times - 1u : 0u};
    return key;
  }
}

// A latched Ctrl-Break is type-ahead too: the closing key wait must wait for a new key.
void DiscardTypeAhead() {
  FlushConsoleInputBuffer(Input());
  repeat.more = 0;
  TakeBreak();
}
