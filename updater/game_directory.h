// The directory that receives the scripts, taken from the DROMIKA value.
#pragma once
#include "text.h"

// The value up to and including its last backslash; empty when it holds none.
Text DeriveGameDirectory(Text value);
