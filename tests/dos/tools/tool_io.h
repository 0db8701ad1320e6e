// DOS file and PSP access for the small test tools that run beside the programs in DOSBox.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gate.h"

// Int 21h with AX, BX, CX and DS:DX as given (ES the data segment too); CarrySet says whether it
// failed.
DosRegs CallDos(uint16_t ax, uint16_t bx, uint16_t cx, const void* dx);
bool CarrySet(const DosRegs& regs);

// The command tail without its closing CR and without the blanks that lead it; NUL-terminated.
size_t ToolArguments(char* out, size_t size);
// Ends the first word of the arguments at its blank; where the rest starts, or 0 when there is
// no second word.
size_t SplitFirstWord(char* arguments, size_t length);
// The program's own name as DOS started it (the path after the environment), without the
// directory or the extension: "DORVAN" for C:\DORVAN.COM. Empty on DOS before 3.
size_t ToolName(char* out, size_t size);

// Whole-file operations by name; each reports false or -1 when DOS refused.
bool WriteWholeFile(const char* name, const void* bytes, uint16_t count);
bool AppendToFile(const char* name, const void* bytes, uint16_t count);
int ReadWholeFile(const char* name, void* bytes, uint16_t size);

// int 21h AH=4Ah on the tool's own block.
bool ResizeOwnBlock(uint16_t paragraphs);
// Runs PROGRAM (its path with the extension) with an empty command tail and our environment;
// its exit code, or -1 when DOS could not run it. DOS 3 or later (DOS 2 loses SS:SP in EXEC).
int RunProgram(const char* program);

// The text of `value` in decimal or as `digits` hexadecimal digits; gives the length.
size_t DecimalText(unsigned value, char* out);
size_t HexText(unsigned value, int digits, char* out);
