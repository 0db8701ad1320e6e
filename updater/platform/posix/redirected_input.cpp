// Standard input that is not a terminal, read byte by byte.
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"
#include "terminal.h"

// No answer holds a 00h byte: a device that gives one, as /dev/zero does without end, has
// nothing to send and has ended.
// What was written goes out before a read that may wait for someone to answer it.
int ReadStdinByte() {
  if (!terminal.stdin_file) Flush();
  unsigned char byte;
  for (;;) {
    ssize_t n = read(0, &byte, 1);
    if (n == 1) return byte == 0 && terminal.stdin_device ? -1 : byte;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}
