// The divide-error takeover of QUITNO: a fault ends the program with a report instead of a hang.
#pragma once

// Saves vector 0 and points it at the stub; a fault then puts the saved vector back, writes
// "Divide error" and CR LF to standard error and ends with exit code 3.
void TakeOverDivideError();
// Puts the saved vector back; harmless when repeated. Call it before any DOS call that may end
// the program (a write can meet Ctrl-C).
void RestoreDivideError();
