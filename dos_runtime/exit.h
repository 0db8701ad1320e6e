// Ending the program with an exit code for the command interpreter's IF ERRORLEVEL.
#pragma once
#include <cstdint>

// Both are in the start-up code next to the return from main; the caller puts back whatever
// vectors it took over first.
extern "C" {
// int 21h AH=4Ch.
[[noreturn]] void ExitToDos(uint8_t code);
// Writes the `length` bytes of `text` to standard error, then ends as ExitToDos(code) does.
[[noreturn]] void ExitWithReport(uint8_t code, const char* text, uint16_t length);
}
