// What the terminal's files know of it: the streams as found at the start, and whether the
// terminal is lent to the shell now.
#include "terminal.h"

Terminal terminal;
