// The answer field taken out of an accepted line.
#pragma once
#include "text.h"

// True with the field (a part of `line`) when the line keeps the field rules; false when it must
// be typed again.
bool TakeAnswerField(Text line, Text* field);
