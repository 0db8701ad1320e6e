// Signals on the terminal console: every end that the process does not choose puts the terminal
// back, and a SIGINT from outside is the Ctrl-Break.
#include <signal.h>

#include <cstring>

#include "platform/console.h"
#include "terminal.h"

namespace {

volatile sig_atomic_t break_latched;
volatile sig_atomic_t breaks_latch;  // from the first pause on

void RestoreAndDie(int signal_number) {
  RestoreTerminal();
  raise(signal_number);  // the default action is back (SA_RESETHAND)
}

void LatchBreak(int) {
  if (breaks_latch) break_latched = 1;
}

// Takes the signal unless the caller of the program chose to ignore it, which then stays so; one
// call where nothing is ignored. Signals are held meanwhile (CatchSignals), so an ignored one that
// comes in between is still ignored.
void CatchUnlessIgnored(int signal_number, const struct sigaction& action) {
  struct sigaction before;
  if (sigaction(signal_number, &action, &before) == 0 && before.sa_handler == SIG_IGN)
    sigaction(signal_number, &before, nullptr);
}

// Ends that the process does not choose still put the terminal back; what the caller of the
// program chose to ignore stays ignored.
void CatchEnds() {
  const int ends[] = {SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  sigemptyset(&action.sa_mask);
  action.sa_handler = RestoreAndDie;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int signal_number : ends) CatchUnlessIgnored(signal_number, action);
}

// With ISIG off a SIGINT comes only from outside: it is the Ctrl-Break. No SA_RESTART, so that
// it cuts a wait short.
void CatchBreak() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  sigemptyset(&action.sa_mask);
  action.sa_handler = LatchBreak;
  CatchUnlessIgnored(SIGINT, action);
}

}  // namespace

void CatchSignals() {
  sigset_t held, previous;
  sigfillset(&held);
  sigprocmask(SIG_BLOCK, &held, &previous);
  CatchEnds();
  CatchBreak();
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void LatchBreaksFromNow() { breaks_latch = 1; }

bool BreakLatched() { return break_latched; }

bool TakeBreak() {
  if (!break_latched) return false;
  break_latched = 0;
  return true;
}
