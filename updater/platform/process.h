// Process services: environment, string space, the failure address and the end.
#pragma once
#include "text.h"

// The value of the first environment entry named exactly `name`, copied into the space; an empty
// text when there is none.
Text EnvironmentValue(TextSpace& space, const char* name);

// The string space for the run's texts.
TextSpace ProcessTextSpace();

// The code block and offset of a return address, as the fatal report prints them.
void CodeAddress(const void* where, unsigned* block, unsigned* offset);

[[noreturn]] void EndProcess(int exit_code);
