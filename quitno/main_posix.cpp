// The exit-code setter on a POSIX host: the shell has already split the command line.
#include <signal.h>
#include <unistd.h>

#include "parse_exit_value.h"

namespace {

// The one message; a failed write (closed pipe, full disk) changes nothing, not even the code.
void WriteErrorInInput() {
  static const char Message[] = "Error in input\r\n";
  signal(SIGPIPE, SIG_IGN);
  ssize_t ignored = write(1, Message, sizeof Message - 1);
  (void)ignored;
}

}  // namespace

int main(int argc, char** argv) {
  // An argument is never empty, so the empty words a shell can pass are not counted.
  int count = 0;
  const char* first = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == 0) continue;
    if (count++ == 0) first = argv[i];
  }
  // None: 0. Exactly one: its value modulo 256. Two or more are not parsed at all.
  if (count == 0) return 0;
  if (count == 1) return ExitCodeOf(ParseExitValue(first));
  WriteErrorInInput();
  return 0;
}
