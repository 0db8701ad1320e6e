// The few platform calls that the pure files name; no fuzz target may reach them.
#include <cstdlib>

#include "fatal_report.h"
#include "platform/files.h"

void RaiseFatalError(int, const void*) { std::abort(); }
char CurrentDrive() { std::abort(); }
bool DriveExists(char) { std::abort(); }
int CurrentDirectory(char, char*, size_t) { std::abort(); }
