// 8.3 names, and host directories read for the names that DOS can see.
#pragma once
#include <dirent.h>
#include <limits.h>

#include <cstddef>

// The longest DOS name, "NAMENAME.EXT", and room for its end.
constexpr size_t DosNameSize = 13;

// A host name that DOS can see: 1 to 8 name characters, an optional dot and 1 to 3 extension
// characters, none that DOS refuses in a name.
bool IsDosName(const char* name);
// A name as DOS spells it, small letters a to z made capitals: into `out` (DosNameSize bytes
// hold any DOS name); false when it does not fit.
bool DosSpelling(const char* name, char* out, size_t capacity);
// Whether the host name is a DOS name that DOS spells `dos_name`.
bool IsDosNameOf(const char* host_name, const char* dos_name);

// A host directory read entry by entry for the names that DOS can see.
DIR* OpenHostDirectory(const char* path);
// The next such entry, or nullptr at the end (errno 0) or on a failure (errno set).
const struct dirent* NextDosEntry(DIR* dir);

// Appends "/name" to the host path in `path` (PATH_MAX bytes), where "" is the working directory.
// False, with the path unchanged, when it would not fit.
bool AppendHostName(char* path, const char* name);
