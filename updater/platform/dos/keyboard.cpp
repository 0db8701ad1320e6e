// The BIOS keyboard: keys with their extended codes, the pause that takes nothing, Ctrl-Break.
#include <cstdint>

#include "far_memory.h"
#include "start.h"
#include "vectors.h"
#include "platform/console.h"
#include "dos_call.h"
#include "keyboard.h"

namespace {

// BIOS data area: keyboard buffer head and tail, shift flags, the clock tick count, the break
// flag, the buffer's bounds, keyboard kind.
constexpr uint16_t BiosData = 0x40;
constexpr uint16_t BufferHead = 0x1A;
constexpr uint16_t BufferTail = 0x1C;
constexpr uint16_t ShiftFlags = 0x17;
constexpr uint16_t HeldKeyFlags = 0x18;
constexpr uint16_t TickCount = 0x6C;
constexpr uint16_t BreakFlag = 0x71;
constexpr uint16_t BufferStart = 0x80;
constexpr uint16_t BufferEnd = 0x82;
constexpr uint16_t KeyboardKind = 0x96;
// The PC's own buffer, for a BIOS that keeps no bounds at 80h and 82h.
constexpr uint16_t ClassicStart = 0x1E;
constexpr uint16_t ClassicEnd = 0x3E;

// Ctrl-Breaks are kept from the first pause on; one before it is dropped there.
bool keeping_breaks;

// The enhanced functions (10h, 11h) give F11, F12 and the grey keys; older BIOSes have 00h, 01h.
uint16_t KeyFunction(uint16_t plain) {
  bool enhanced = (PeekByte(BiosData, KeyboardKind) & 0x10) != 0;
  return static_cast<uint16_t>((enhanced ? plain + 0x10 : plain) << 8);
}

DosRegs KeyboardCall(uint16_t ax) {
  DosRegs regs = NearRegs();
  regs.eax = ax;
  CallInterrupt(0x16, regs);
  return regs;
}

// An extended key comes with 00h in AL, or E0h for a grey key (a typed character 224 has no scan).
Key KeyOf(uint16_t entry) {
  uint8_t ascii = static_cast<uint8_t>(entry);
  uint8_t scan = static_cast<uint8_t>(entry >> 8);
  if (ascii == 0 || (ascii == 0xE0 && scan != 0)) return static_cast<Key>(KeyExtended | scan);
  return ascii;
}

// Key releases clear bits; only bits that come on count as a key going down.
bool ShiftKeyWentDown(uint8_t& shift, uint8_t& held) {
  uint8_t now_shift = PeekByte(BiosData, ShiftFlags);
  uint8_t now_held = PeekByte(BiosData, HeldKeyFlags);
  bool down = (now_shift & ~shift) != 0 || (now_held & ~held) != 0;
  shift = now_shift;
  held = now_held;
  return down;
}

// Whether a multitasker says that it is there: Windows's enhanced mode through the multiplex
// (int 2Fh AX=1600h leaves AL at neither 00h nor 80h), OS/2's DOS boxes by a DOS version of 10
// or more, Windows NT's by the true version 5.50.
bool MultitaskerAnnounced() {
  if (DosVersion >= 0x0A00) return true;
  if (DosVersion < 0x0300) return false;
  DosRegs regs = NearRegs();
  regs.eax = 0x1600;
  CallInterrupt(0x2F, regs);
  uint8_t windows = static_cast<uint8_t>(regs.eax);
  if (windows != 0x00 && windows != 0x80) return true;
  regs = NearRegs();
  regs.eax = 0x3306;
  CallInterrupt(0x21, regs);
  return static_cast<uint16_t>(regs.ebx) == 0x3205;
}

enum class Host : uint8_t { Unasked, Alone, Multitasking };
Host host;

// Each pass of a wait gives the rest of the time slice back: to a multitasker that said it is
// there, through int 2Fh AX=1680h; otherwise, and where that goes unanswered (AL stays 80h),
// through DOS's idle call int 28h, where idle drivers wait. 1680h is called only when announced:
// a host that answers it unasked can trap as the program ends (docs/dos-engines.md). Asked once,
// at the first wait.
void GiveUpTimeSlice() {
  if (host == Host::Unasked) host = MultitaskerAnnounced() ? Host::Multitasking : Host::Alone;
  DosRegs regs = NearRegs();
  if (host == Host::Multitasking) {
    regs.eax = 0x1680;
    CallInterrupt(0x2F, regs);
    if (static_cast<uint8_t>(regs.eax) != 0x80) return;
  }
  CallInterrupt(0x28, regs);
}

// The keyboard buffer is a ring of words between two bounds.
struct KeyRing {
  uint16_t start, end;
};

KeyRing BiosKeyRing() {
  uint16_t start = PeekWord(BiosData, BufferStart), end = PeekWord(BiosData, BufferEnd);
  if (start == 0 || end <= start) start = ClassicStart, end = ClassicEnd;
  return KeyRing{start, end};
}

// A head or tail that a walk from the other one can meet: even and inside the ring.
bool Holds(KeyRing ring, uint16_t at) {
  return ((ring.start | ring.end | at) & 1) == 0 && at >= ring.start && at < ring.end;
}

uint16_t Next(KeyRing ring, uint16_t at) {
  return static_cast<uint16_t>(at + 2 >= ring.end ? ring.start : at + 2);
}

// The keys DOS acts on as a break once the program has ended: Ctrl-Break's 0000h, and a Ctrl-C
// (character 03h) that no question took, as when a pause that it ended has none after it.
bool IsBreakKey(uint16_t key) { return key == 0 || static_cast<uint8_t>(key) == 0x03; }

// Takes the break keys out of the ring, the other keys kept in order.
// Interrupts are off, so that the BIOS cannot add a key meanwhile. A ring that the BIOS data
// cannot describe is left as it is: a walk of it might never end, or write over that data.
void DropBreakKeys() {
  KeyRing ring = BiosKeyRing();
  uint16_t head = PeekWord(BiosData, BufferHead), tail = PeekWord(BiosData, BufferTail);
  if (!Holds(ring, head) || !Holds(ring, tail)) return;
  uint16_t kept = head;
  unsigned left = (ring.end - ring.start) / 2u;
  for (uint16_t at = head; at != tail && left > 0; at = Next(ring, at), --left) {
    uint16_t key = PeekWord(BiosData, at);
    if (IsBreakKey(key)) continue;
    PokeWord(BiosData, kept, key);
    kept = Next(ring, kept);
  }
  PokeWord(BiosData, BufferTail, kept);
}

}  // namespace

uint16_t ClockTick() { return PeekWord(BiosData, TickCount); }

unsigned TicksSince(uint16_t& last) {
  uint16_t now = ClockTick();
  uint16_t passed = static_cast<uint16_t>(now - last);
  last = now;
  return passed > 0x8000 ? 1 : passed;
}

// A Ctrl-Break's Ctrl alone may end a pause and with it the run; its Break follows while Ctrl is
// still held, and must come to the program's vector rather than DOS's. Never more than a second.
void AwaitCtrlUp() {
  constexpr uint8_t CtrlHeld = 0x04;
  unsigned passed = 0;
  uint16_t last = ClockTick();
  while ((PeekByte(BiosData, ShiftFlags) & CtrlHeld) != 0 && passed < 18) {
    passed += TicksSince(last);
    GiveUpTimeSlice();
  }
}

void ForgetCtrlBreak() {
  asm volatile("cli" ::: "memory");
  PokeByte(BiosData, BreakFlag, PeekByte(BiosData, BreakFlag) & 0x7F);
  DropBreakKeys();
  asm volatile("sti" ::: "memory");
  TakeCtrlBreakLatch();
}

void Pause(unsigned seconds) {
  if (!keeping_breaks) {
    TakeCtrlBreakLatch();
    keeping_breaks = true;
  }
  // 18.2 ticks a second; ending up to one tick early is allowed.
  unsigned ticks = seconds * 182 / 10, passed = 0;
  uint16_t tail = PeekWord(BiosData, BufferTail);
  uint8_t shift = PeekByte(BiosData, ShiftFlags), held = PeekByte(BiosData, HeldKeyFlags);
  uint16_t last = ClockTick();
  while (passed < ticks) {
    if (PeekWord(BiosData, BufferTail) != tail) return;
    if (ShiftKeyWentDown(shift, held)) {
      // A Ctrl that goes down may be a Ctrl-Break's, whose Break follows while Ctrl is held: it
      // is the first question's even when that question's answer is in a file and never waits.
      AwaitCtrlUp();
      return;
    }
    passed += TicksSince(last);
    GiveUpTimeSlice();
  }
}

void IdleOnce() { GiveUpTimeSlice(); }

bool KeyWaiting() { return (KeyboardCall(KeyFunction(0x01)).flags & ZeroFlag) == 0; }

// Ctrl-Break leaves 0000h in the buffer as well as the latch; either gives the break once.
Key ReadKey() {
  for (;;) {
    if (TakeBreak()) return KeyCtrlBreak;
    if (!KeyWaiting()) {
      GiveUpTimeSlice();
      continue;
    }
    Key key = KeyOf(static_cast<uint16_t>(KeyboardCall(KeyFunction(0x00)).eax));
    if (key == KeyCtrlBreak) TakeCtrlBreakLatch();
    return key;
  }
}

// A latched Ctrl-Break is type-ahead too: the closing key wait must wait for a new key.
void DiscardTypeAhead() {
  while (KeyWaiting()) KeyboardCall(KeyFunction(0x00));
  TakeCtrlBreakLatch();
}

bool TakeBreak() { return keeping_breaks && TakeCtrlBreakLatch(); }
