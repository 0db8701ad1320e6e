// Signals on the terminal console: every end that the process does not choose puts the terminal
// back, a stop lends it to the shell until the continue, a new size redraws the screen, and a
// SIGINT from outside is the Ctrl-Break.
#include <errno.h>
#include <signal.h>
#include <string.h>

#include "platform/console.h"
#include "terminal.h"

namespace {

// A Ctrl-Break waiting to be taken; breaks are kept from the first pause on, dropped before it.
volatile sig_atomic_t break_pending;
volatile sig_atomic_t keeping_breaks;

// Whose default action ends the process. SIGXFSZ is not among them: it is ignored from the start
// (files.cpp), so that a write past the file-size limit comes back short and gives "Disk full".
const int ends[] = {SIGTERM, SIGHUP,  SIGQUIT,   SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,
                    SIGILL,  SIGTRAP, SIGSYS,    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                    SIGPROF, SIGXCPU, SIGSTKFLT, SIGIO,   SIGPWR};
const int stops[] = {SIGTSTP, SIGTTIN, SIGTTOU};

struct sigaction stop_action;

void RestoreAndDie(int signal_number) {
  RestoreTerminal();
  raise(signal_number);  // the default action is back (SA_RESETHAND)
}

// The terminal is the shell's while the process is stopped; the stop itself is the signal's
// default action (back by SA_RESETHAND), so the shell sees the signal it expects. Where the
// system drops the stop (an orphaned process group) the run simply goes on.
void LendAndStop(int signal_number) {
  int saved_errno = errno;
  LendTerminal();
  raise(signal_number);  // stopped here until SIGCONT, which takes the terminal back
  if (terminal.lent) TakeTerminalBack();
  sigaction(signal_number, &stop_action, nullptr);
  errno = saved_errno;
}

// After any stop, SIGSTOP's too: the shell may have put its own modes on the terminal.
void TakeBackAfterStop(int) {
  int saved_errno = errno;
  TakeTerminalBack();
  errno = saved_errno;
}

// Drawn at the next wait, which the signal cuts short.
void SizeChanged(int) { ScreenAgain(); }

void KeepBreak(int) {
  if (keeping_breaks) break_pending = 1;
}

// Takes the signal unless the caller of the program chose to ignore it, which then stays so; one
// call where nothing is ignored. Signals are held meanwhile (CatchSignals), so an ignored one that
// comes in between is still ignored.
void CatchUnlessIgnored(int signal_number, const struct sigaction& action) {
  struct sigaction before;
  if (sigaction(signal_number, &action, &before) == 0 && before.sa_handler == SIG_IGN)
    sigaction(signal_number, &before, nullptr);
}

struct sigaction ActionOf(void (*handler)(int), int flags) {
  struct sigaction action;
  memset(&action, 0, sizeof action);
  sigemptyset(&action.sa_mask);
  action.sa_handler = handler;
  action.sa_flags = flags;
  return action;
}

// Only a terminal has anything to put back; redirected runs keep the default actions.
void CatchEndsAndStops() {
  struct sigaction end = ActionOf(RestoreAndDie, SA_RESETHAND | SA_NODEFER);
  for (int signal_number : ends) CatchUnlessIgnored(signal_number, end);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
    CatchUnlessIgnored(signal_number, end);
  stop_action = ActionOf(LendAndStop, SA_RESETHAND | SA_NODEFER);
  for (int signal_number : stops) CatchUnlessIgnored(signal_number, stop_action);
  CatchUnlessIgnored(SIGCONT, ActionOf(TakeBackAfterStop, SA_RESTART));
  if (terminal.stdout_tty) CatchUnlessIgnored(SIGWINCH, ActionOf(SizeChanged, SA_RESTART));
}

// With ISIG off a SIGINT comes only from outside: it is the Ctrl-Break. No SA_RESTART, so that
// it cuts a wait short.
void CatchBreak() { CatchUnlessIgnored(SIGINT, ActionOf(KeepBreak, 0)); }

// Output that nobody reads is lost and the run goes on, as on DOS: a write gives EPIPE instead.
void IgnoreBrokenPipes() {
  struct sigaction ignore = ActionOf(SIG_IGN, 0);
  sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace

void CatchSignals() {
  sigset_t held, previous;
  sigfillset(&held);
  sigprocmask(SIG_BLOCK, &held, &previous);
  if (terminal.stdin_tty || terminal.stdout_tty) CatchEndsAndStops();
  CatchBreak();
  IgnoreBrokenPipes();
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void KeepBreaksFromNow() { keeping_breaks = 1; }

bool BreakPending() { return break_pending; }

bool TakeBreak() {
  if (!break_pending) return false;
  break_pending = 0;
  return true;
}
