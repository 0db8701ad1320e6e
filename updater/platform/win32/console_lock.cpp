// The console's lock, below the console and the screen that both take it.
#include "console_lock.h"

#include <windows.h>

namespace {

CRITICAL_SECTION console_lock;

}  // namespace

void MakeConsoleLock() { InitializeCriticalSection(&console_lock); }

void LockConsole() { EnterCriticalSection(&console_lock); }

void UnlockConsole() { LeaveCriticalSection(&console_lock); }
