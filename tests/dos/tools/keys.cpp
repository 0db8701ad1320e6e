// KEYS: types keys for the programs that run after it, through the BIOS keyboard buffer
// (int 16h AH=05h). Its argument is a key list:
//   any character        that key (with its US keyboard scan code)
//   \r \e \b \t \s \\    Enter, Esc, Backspace, Tab, blank, backslash
//   \cX                  Ctrl+letter X (\cC is Ctrl-C)
//   \xHH                 the ASCII byte HH with no scan code
//   \kHHHH               the whole key word, scan code high: \k4B00 Left, \k4D00 Right,
//                        \k4700 Home, \k4F00 End, \k5200 Ins, \k5300 Del, \k7500 Ctrl-End
//   \wN;                 wait N timer ticks (18.2 a second) before what follows
//   \TN;                 what follows at the Nth tick from now (N at least 1), when the
//                        BIOS tick count is N higher: \T1; is the next tick, as \w0; is this
//   \S \C \A             Shift, Ctrl or Alt alone: held down for one tick (BIOS shift flags)
//   \B                   Ctrl-Break as the BIOS gives it: buffer emptied, 0000h put in, int 1Bh
//   \vTEXT;              wait until the text screen shows TEXT (on one row) before what
//                        follows, so that a later key is timed from what the program shows
//                        rather than from KEYS's own start, which a slow program start moves
//   \KHH                 the scan-code byte HH through the keyboard controller (command D2h,
//                        "write the keyboard's output buffer"), so that int 9 takes it from
//                        port 60h as a key pressed or let go; the bytes of a run of \K go in
//                        one after the other as int 9 reads them, as a keyboard sends them
//   \H                   stop the qemu test machine (its panic device, port 505h) until the
//                        host has taken its step and let it go on: the host acts at this
//                        very instruction of the guest's time, however long it takes
//   \R                   at the end: the keys after the type-ahead again, for ever, so that
//                        one resident copy serves many runs (\vTEXT;\S\w2;\R taps Shift
//                        whenever TEXT shows)
// An argument @FILE reads the list from FILE instead (up to 255 bytes, its line ends ignored).
// Keys before the first escape that is no BIOS key (\w, \S, \v, \K, ...) are typed at once
// (type-ahead, at most 15; exit code 1 when the buffer was full). If the list goes on, KEYS
// stays resident on the timer tick and types the rest as it comes due, counted from its own
// start; it then stays quiet.
#include "far_memory.h"
#include "gate.h"
#include "ports.h"
#include "resident.h"
#include "start.h"
#include "timer_hook.h"
#include "tool_io.h"

namespace {

enum Kind : uint8_t {
  KindKey,
  KindWait,
  KindShift,
  KindCtrl,
  KindAlt,
  KindBreak,
  KindScreen,
  KindHost,
  KindTicks,
  KindScan
};

// qemu's pvpanic device; the machine runs with -action panic=pause, so a 1 there stops it.
constexpr uint16_t PanicPort = 0x505;
// The keyboard controller: data, and status (bit 0: a byte waits to be read) and commands.
constexpr uint16_t KeyboardData = 0x60;
constexpr uint16_t KeyboardControl = 0x64;
constexpr uint8_t WriteOutputBuffer = 0xD2;
constexpr uint16_t PicCommand = 0x20;
constexpr uint8_t EndOfInterrupt = 0x20;

struct Event {
  Kind kind;
  uint16_t value;  // the key word, the ticks to wait, the shift-flag bit, or a text's place
};

// Scan codes of a US keyboard for the printable characters 32 to 126.
const uint8_t ScanCodes[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29};

constexpr size_t MaxEvents = 128;
Event events[MaxEvents];
size_t event_count = 0;
// The texts of \v, each ended by a NUL.
char texts[256];
size_t texts_used = 0;
// The resident part's place in the list, and what it is doing there.
size_t next_event = 0;
size_t first_timed = 0;
bool repeating = false;
uint16_t ticks_to_wait = 0;
// Whether the wait is a \T one, which goes on in the tick that ends it.
bool counting_to_tick = false;
// Whether this tick has let int 9 in yet (SendScanCode).
bool keyboard_let_in = false;
uint8_t held_flags = 0;
const char* awaited_text = nullptr;

uint16_t KeyOf(char c) {
  uint8_t b = static_cast<uint8_t>(c);
  uint16_t scan = b >= 32 && b <= 126 ? ScanCodes[b - 32] : 0;
  return static_cast<uint16_t>(scan << 8 | b);
}

unsigned NumberValue(const char* text, size_t digits, unsigned base) {
  unsigned value = 0;
  for (size_t i = 0; i < digits; ++i) {
    char c = text[i];
    unsigned d = c >= 'a' ? c - 'a' + 10 : c >= 'A' ? c - 'A' + 10 : c - '0';
    value = value * base + d;
  }
  return value;
}

// Keeps a text of \v (cut to what the pool holds); gives its place in the pool.
uint16_t StoreText(const char* text, size_t length) {
  size_t place = texts_used;
  for (size_t i = 0; i < length && texts_used + 1 < sizeof texts; ++i)
    texts[texts_used++] = text[i];
  if (texts_used < sizeof texts) texts[texts_used++] = 0;
  return static_cast<uint16_t>(place);
}

// Whether a row of the text screen (B800:0000, 80x25) holds `text` at some column.
bool ScreenShows(const char* text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  for (uint16_t row = 0; row < 25; ++row) {
    for (uint16_t column = 0; column + length <= 80; ++column) {
      uint16_t cell = static_cast<uint16_t>((row * 80 + column) * 2);
      size_t i = 0;
      while (i < length && PeekByte(0xB800, static_cast<uint16_t>(cell + 2 * i)) == text[i]) ++i;
      if (i == length) return true;
    }
  }
  return false;
}

// The event that the escape at `text` (just after the backslash) stands for; `used` its length.
Event EscapedEvent(const char* text, size_t& used) {
  used = 1;
  switch (text[0]) {
    case 'r':
      return {KindKey, 0x1C0D};
    case 'e':
      return {KindKey, 0x011B};
    case 'b':
      return {KindKey, 0x0E08};
    case 't':
      return {KindKey, 0x0F09};
    case 's':
      return {KindKey, 0x3920};
    case 'S':
      return {KindShift, 0x02};
    case 'C':
      return {KindCtrl, 0x04};
    case 'A':
      return {KindAlt, 0x08};
    case 'B':
      return {KindBreak, 0};
    case 'H':
      return {KindHost, 0};
    case 'c':
      used = 2;
      return {KindKey, static_cast<uint16_t>((KeyOf(text[1]) & 0xFF00) | (text[1] & 0x1F))};
    case 'x':
      used = 3;
      return {KindKey, static_cast<uint16_t>(NumberValue(text + 1, 2, 16))};
    case 'K':
      used = 3;
      return {KindScan, static_cast<uint16_t>(NumberValue(text + 1, 2, 16))};
    case 'k':
      used = 5;
      return {KindKey, static_cast<uint16_t>(NumberValue(text + 1, 4, 16))};
    case 'v': {
      size_t length = 0;
      while (text[1 + length] != 0 && text[1 + length] != ';') ++length;
      used = 1 + length + (text[1 + length] == ';' ? 1 : 0);
      return {KindScreen, StoreText(text + 1, length)};
    }
    case 'w':
    case 'T': {
      size_t digits = 0;
      while (text[1 + digits] >= '0' && text[1 + digits] <= '9') ++digits;
      used = 1 + digits + (text[1 + digits] == ';' ? 1 : 0);
      return {text[0] == 'w' ? KindWait : KindTicks,
              static_cast<uint16_t>(NumberValue(text + 1, digits, 10))};
    }
    default:
      return {KindKey, KeyOf(text[0])};
  }
}

void ParseKeyList(const char* list, size_t length) {
  for (size_t i = 0; i < length && event_count < MaxEvents;) {
    if (list[i] == '\\' && i + 2 == length && list[i + 1] == 'R') {
      repeating = true;
      break;
    }
    size_t used = 0;
    Event event = list[i] == '\\' && i + 1 < length ? EscapedEvent(list + i + 1, used)
                                                    : Event{KindKey, KeyOf(list[i])};
    i += used + 1;
    events[event_count++] = event;
  }
}

bool Stuff(uint16_t key) {
  DosRegs regs{};
  regs.eax = 0x0500;
  regs.ecx = key;
  CallInterrupt(0x16, regs);
  return (regs.eax & 0xFF) == 0;
}

// What the BIOS keyboard handler does on Ctrl-Break.
void CtrlBreak() {
  PokeByte(0x40, 0x71, PeekByte(0x40, 0x71) | 0x80);
  PokeWord(0x40, 0x1C, PeekWord(0x40, 0x1A));
  Stuff(0x0000);
  DosRegs regs{};
  CallInterrupt(0x1B, regs);
}

// Until int 9 has read the byte in the keyboard controller (bounded, should it never).
void AwaitKeyboardRead() {
  for (uint16_t i = 0; i < 0xFFFF && (InByte(KeyboardControl) & 1) != 0; ++i) {
  }
}

// The timer's interrupt is still in service here, which holds the keyboard's back; the tick's
// end is told to the interrupt controller first (the BIOS's own end of interrupt after int 1Ch
// then finds nothing in service) and interrupts let in, so that int 9 takes each byte in turn.
void SendScanCode(uint8_t byte) {
  if (!keyboard_let_in) {
    OutByte(PicCommand, EndOfInterrupt);
    asm volatile("sti" ::: "memory");
    keyboard_let_in = true;
  }
  AwaitKeyboardRead();
  OutByte(KeyboardControl, WriteOutputBuffer);
  OutByte(KeyboardData, byte);
  AwaitKeyboardRead();
}

void Perform(const Event& event) {
  switch (event.kind) {
    case KindKey:
      Stuff(event.value);
      break;
    case KindWait:
      ticks_to_wait = event.value;
      break;
    case KindTicks:
      ticks_to_wait = event.value;
      counting_to_tick = event.value != 0;
      break;
    case KindBreak:
      CtrlBreak();
      break;
    case KindScreen:
      awaited_text = texts + event.value;
      break;
    case KindHost:
      OutByte(PanicPort, 1);
      break;
    case KindScan:
      SendScanCode(static_cast<uint8_t>(event.value));
      break;
    default:
      held_flags |= static_cast<uint8_t>(event.value);
      PokeByte(0x40, 0x17, PeekByte(0x40, 0x17) | static_cast<uint8_t>(event.value));
      break;
  }
}

// The key list: the arguments, or the file that an argument @FILE names, without line ends.
size_t KeyList(char* list, size_t size) {
  size_t length = ToolArguments(list, size);
  if (length < 2 || list[0] != '@') return length;
  int read = ReadWholeFile(list + 1, list, static_cast<uint16_t>(size - 1));
  if (read < 0) return 0;
  size_t kept = 0;
  for (int i = 0; i < read; ++i)
    if (list[i] != '\r' && list[i] != '\n') list[kept++] = list[i];
  return kept;
}

}  // namespace

extern "C" void TimerTick() {
  if (held_flags != 0) {
    PokeByte(0x40, 0x17, PeekByte(0x40, 0x17) & static_cast<uint8_t>(~held_flags));
    held_flags = 0;
  }
  if (ticks_to_wait != 0) {
    --ticks_to_wait;
    if (ticks_to_wait != 0 || !counting_to_tick) return;
  }
  counting_to_tick = false;
  keyboard_let_in = false;
  if (awaited_text != nullptr) {
    if (!ScreenShows(awaited_text)) return;
    awaited_text = nullptr;
  }
  if (next_event == event_count && repeating) next_event = first_timed;
  // Everything due now, up to the next wait.
  while (next_event < event_count && ticks_to_wait == 0 && held_flags == 0 &&
         awaited_text == nullptr)
    Perform(events[next_event++]);
}

int main() {
  // On the stack, so that the resident part does not keep it.
  char list[256];
  ParseKeyList(list, KeyList(list, sizeof list));
  // The type-ahead: plain keys up to the first event that needs the clock.
  int full = 0;
  for (; next_event < event_count && events[next_event].kind == KindKey; ++next_event)
    if (!Stuff(events[next_event].value)) full = 1;
  // What follows the type-ahead starts with a wait, so a repeat comes once a tick at most.
  first_timed = next_event;
  if (next_event == event_count) return full;
  HookTimerTick();
  StayResident(static_cast<uint8_t>(full), ImageParagraphs());
}
