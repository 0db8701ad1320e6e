// The BIOS keyboard and clock behind console.h's key operations and waits.
#pragma once
#include <cstdint>

// The BIOS clock's count, 18.2 ticks a second; the ticks since `last`, which moves on to now.
// The count's reset at midnight counts as one tick.
uint16_t ClockTick();
unsigned TicksSince(uint16_t& last);

// Waits, at most a second, while Ctrl is held down.
void AwaitCtrlUp();
// Forgets a Ctrl-Break that the program has dealt with, so that DOS does not act on it after the
// program: the BIOS's break flag and the Ctrl-Break and Ctrl-C keys in the buffer; other keys
// stay.
void ForgetCtrlBreak();

// One pass of a wait: the rest of the time slice given back to the host or to DOS's idle call.
void IdleOnce();
