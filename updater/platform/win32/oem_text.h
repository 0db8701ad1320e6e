// Text that Windows keeps as Unicode, given to the core in the OEM code page.
#pragma once
#include <windows.h>

// The UTF-16 units as OEM bytes into `out`; gives the count of bytes (0 when they do not fit). A
// character that the code page lacks becomes "?" and sets `*lacking`: never a look-alike letter,
// which in a path would name another folder.
int ToOem(const wchar_t* units, int count, char* out, int capacity, bool* lacking);
