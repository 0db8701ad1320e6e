// Standard output below every writer of the run, the fatal report's too.
#pragma once
#include <cstddef>

// The bytes go to the screen while standard output is the console, and into the redirection
// byte for byte otherwise. 0, or the error number of a redirection that refused them; the caller
// decides whether that ends the run.
int WriteStandardOutput(const char* bytes, size_t count);
