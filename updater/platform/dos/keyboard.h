// The BIOS keyboard behind console.h's key operations.
#pragma once

// Waits, at most a second, while Ctrl is held down.
void AwaitCtrlUp();
// Forgets a Ctrl-Break that the program has dealt with, so that DOS does not act on it after the
// program: the BIOS's break flag and the Ctrl-Break and Ctrl-C keys in the buffer; other keys
// stay.
void ForgetCtrlBreak();
