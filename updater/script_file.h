// Writing one script file: opened and cut when it exists, created when it does not.
#pragma once
#include "text.h"

void WriteScriptFile(TextSpace& space, Text full_path, Text file_bytes);
