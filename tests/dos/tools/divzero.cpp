// DIVZERO: takes vector 0 over as QUITNO does, then divides by zero, to show the report, the
// exit code 3 and the vector put back. Exit code 0 means the fault never came.
#include "divide_error.h"

int main() {
  TakeOverDivideError();
  volatile unsigned zero = 0;
  volatile unsigned result = 100u / zero;
  (void)result;
  RestoreDivideError();
  return 0;
}
