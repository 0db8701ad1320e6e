// Ending the program with an exit code for the command interpreter's IF ERRORLEVEL.
#pragma once
#include <cstdint>

// int 21h AH=4Ch, in the start-up code next to the return from main; the caller puts back
// whatever vectors it took over first.
extern "C" [[noreturn]] void ExitToDos(uint8_t code);
