// Reads one edited answer line from the keyboard, or byte by byte from redirected input.
#pragma once
#include "line_editor.h"

// Returns when Enter accepts the line, with the cursor at the start of the row below. A break
// ends the run through the break report; redirected input that ends first, through the fatal
// error report.
void ReadAnswerLine(LineEdit& line);
