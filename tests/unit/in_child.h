// A check run in a child process with /dev/null for its input and output, for what ends the
// process (a fatal report ends it with 255).
#ifndef TESTS_UNIT_IN_CHILD_H
#define TESTS_UNIT_IN_CHILD_H

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// The check's exit code, or -1 when a signal ended the child.
template <typename Check>
int InChild(Check check) {
  pid_t pid = fork();
  if (pid == 0) {
    int none = open("/dev/null", O_RDWR);
    dup2(none, 0);
    dup2(none, 1);
    _exit(check());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif
