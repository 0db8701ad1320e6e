// The lock that the Windows console's files take turns at the console with.
#pragma once

// The control handler's thread and the main thread take turns: every operation on the console
// holds the lock, which the thread holding it may take again. Made by ConsoleStart before any
// other thread can run. (Plain calls rather than a guard object: its destructor would pull the
// C++ unwinder into the image.)
void MakeConsoleLock();
void LockConsole();
void UnlockConsole();
