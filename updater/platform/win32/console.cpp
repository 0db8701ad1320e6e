// The Windows console for the run: its modes taken and given back, Ctrl-C and Ctrl-Break, the
// redirected streams. The screen is in screen.cpp, the keyboard in keyboard.cpp.
#include <windows.h>

#include "platform/console.h"
#include "console_internal.h"
#include "console_lock.h"
#include "file_errors.h"
#include "screen.h"

namespace {

struct Saved {
  bool started;
  bool input_mode_saved;
  bool cursor_saved;
  DWORD input_mode;
  UINT input_page;
  UINT output_page;
  WORD attributes;
  CONSOLE_CURSOR_INFO cursor;
};

Saved saved;
// A Ctrl-Break waiting to be taken, set by the control handler's thread and taken by the keyboard;
// breaks are kept from the first pause on, dropped before it.
volatile LONG break_pending;
volatile LONG keeping_breaks;
HANDLE break_event;

bool IsConsole(DWORD which) {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// Wine turns a Ctrl-C typed on its terminal into CTRL_C_EVENT whatever the input mode is; with
// processed input off, Windows never sends it for a key. Either way it goes on as the key.
void TypeCtrlC() {
  INPUT_RECORD records[2] = {};
  for (int i = 0; i < 2; ++i) {
    records[i].EventType = KEY_EVENT;
    KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
    key.bKeyDown = i == 0;
    key.wRepeatCount = 1;
    key.wVirtualKeyCode = 'C';
    key.wVirtualScanCode = 0x2E;
    key.uChar.AsciiChar = 3;
    key.dwControlKeyState = LEFT_CTRL_PRESSED;
  }
  DWORD written;
  WriteConsoleInputA(GetStdHandle(STD_INPUT_HANDLE), records, 2, &written);
}

// Runs on a thread of its own. Closing the window, logging off and shutting down end the
// process: the console is given back first, once the main thread is out of its screen
// operation, and the lock stays taken, so that the main thread writes nothing more over what was
// given back before the next handler ends the process. With input redirected, Ctrl-C comes from
// a keyboard that is not the program's and breaks as Ctrl-Break does (as SIGINT does on the Linux
// host).
BOOL WINAPI ControlHandler(DWORD event) {
  if (event == CTRL_BREAK_EVENT || (event == CTRL_C_EVENT && !StdinIsConsole())) {
    if (keeping_breaks) {
      InterlockedExchange(&break_pending, 1);
      SetEvent(break_event);
    }
    return TRUE;
  }
  LockConsole();
  if (event == CTRL_C_EVENT) {
    if (saved.input_mode_saved) TypeCtrlC();
    UnlockConsole();
    return TRUE;
  }
  ConsoleFinish();
  return FALSE;
}

// A crash gives the console back too, then goes on as it would have.
LONG WINAPI RestoreOnCrash(EXCEPTION_POINTERS*) {
  ConsoleFinish();
  return EXCEPTION_CONTINUE_SEARCH;
}

// Keys one by one as events: no line input, no echo, Ctrl-C a key, no mouse or window events.
void TakeKeyboard() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (GetConsoleMode(input, &saved.input_mode) == 0) return;
  saved.input_mode_saved = SetConsoleMode(input, ENABLE_EXTENDED_FLAGS) != 0;
  saved.input_page = GetConsoleCP();
  SetConsoleCP(437);
}

// The screen shows code page 437 as a PC does.
void TakeScreen() {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(output, &info) == 0) return;
  saved.attributes = info.wAttributes;
  saved.cursor_saved = GetConsoleCursorInfo(output, &saved.cursor) != 0;
  saved.output_page = GetConsoleOutputCP();
  SetConsoleOutputCP(437);
  ScreenStart();
}

// Set once standard output, a device, has refused a write.
bool device_failed;

// The error of a write that failed on `output`, or 0 where losing it is no failure. A device that
// stored nothing without a word is at fault.
int LostWriteError(HANDLE output) {
  DWORD error = GetLastError();
  if (device_failed || GetFileType(output) != FILE_TYPE_CHAR) return 0;
  device_failed = true;
  return Win32FileError(error == ERROR_SUCCESS ? ERROR_WRITE_FAULT : error, StepWrite);
}

// A pipe is waited for here rather than in ReadFile, which no Ctrl-Break cuts short
// (CancelSynchronousIo came with Vista): true once it has a byte or has ended, which ReadFile then
// reports; false for a Ctrl-Break latched first.
bool PipeReady(HANDLE input) {
  constexpr DWORD PollMs = 10;
  for (;;) {
    if (break_pending) return false;
    DWORD available = 0;
    if (PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr) == 0 || available > 0)
      return true;
    WaitForSingleObject(break_event, PollMs);
  }
}

}  // namespace

void ConsoleStart() {
  if (saved.started) return;
  saved.started = true;
  // No dialog box may ever stop a door: drive failures come back as errors.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX | SEM_NOGPFAULTERRORBOX);
  // Paths are bytes in the OEM code page, as DROMIKA's value is (process.cpp).
  SetFileApisToOEM();
  break_event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  MakeConsoleLock();
  LockConsole();  // a close while the console is taken waits until it is
  SetUnhandledExceptionFilter(RestoreOnCrash);
  SetConsoleCtrlHandler(ControlHandler, TRUE);
  if (StdinIsConsole()) TakeKeyboard();
  if (StdoutIsConsole()) TakeScreen();
  UnlockConsole();
}

void ConsoleFinish() {
  if (!saved.started) return;
  LockConsole();
  ScreenFinish();
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (saved.output_page != 0) SetConsoleOutputCP(saved.output_page);
  if (saved.cursor_saved) SetConsoleCursorInfo(output, &saved.cursor);
  if (saved.output_page != 0) SetConsoleTextAttribute(output, saved.attributes);
  if (saved.input_page != 0) SetConsoleCP(saved.input_page);
  if (saved.input_mode_saved) SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), saved.input_mode);
  saved.input_mode_saved = saved.cursor_saved = false;
  saved.input_page = saved.output_page = 0;
  UnlockConsole();
}

bool StdinIsConsole() {
  static int answer = -1;
  if (answer < 0) answer = IsConsole(STD_INPUT_HANDLE) ? 1 : 0;
  return answer == 1;
}

bool StdoutIsConsole() {
  static int answer = -1;
  if (answer < 0) answer = IsConsole(STD_OUTPUT_HANDLE) ? 1 : 0;
  return answer == 1;
}

// As on DOS: output lost to a file or a pipe (a full disk, a reader gone) is no failure, but a
// device that refuses it (a port, a printer) ends the run with its error, and the report then goes
// to standard error, the console.
int StdoutWrite(const char* bytes, size_t count) {
  HANDLE output = GetStdHandle(device_failed ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  while (count > 0) {
    DWORD written = 0;
    if (WriteFile(output, bytes, static_cast<DWORD>(count), &written, nullptr) == 0 ||
        written == 0)
      return LostWriteError(output);
    bytes += written;
    count -= written;
  }
  return 0;
}

// No answer holds a 00h byte: a character device that gives one (a serial port, say) has
// nothing to send and has ended. NUL ends at once by itself. Whoever answers through a pipe sees
// the question before the read waits for the answer.
int ReadStdinByte() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  // What standard input is stays so for the run: asked at the first byte only.
  static DWORD type = FILE_TYPE_UNKNOWN;
  if (type == FILE_TYPE_UNKNOWN) type = GetFileType(input);
  ScreenFlush();
  if (type == FILE_TYPE_PIPE && !PipeReady(input)) return TakeBreak() ? StdinBreak : StdinEnded;
  unsigned char byte;
  DWORD got = 0;
  if (::ReadFile(input, &byte, 1, &got, nullptr) == 0 || got == 0) return StdinEnded;
  return byte == 0 && type == FILE_TYPE_CHAR ? StdinEnded : byte;
}

void KeepBreaksFromNow() { InterlockedExchange(&keeping_breaks, 1); }

HANDLE BreakEvent() { return break_event; }

bool TakeBreak() { return InterlockedExchange(&break_pending, 0) != 0; }

void WaitTicks(unsigned ticks) {
  ScreenFlush();
  Sleep(ticks * 10000 / 182);
}
