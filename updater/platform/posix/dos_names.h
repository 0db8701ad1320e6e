// 8.3 names, and DOS paths resolved to host paths.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

// A host name that DOS can see: 1 to 8 name characters, an optional dot and 1 to 3 extension
// characters, none that DOS refuses in a name.
bool IsDosName(const std::string& name);
// A name as DOS spells it: small letters a to z made capitals.
std::string DosSpelling(const std::string& name);

// The host names in `dir` that DOS can see, sorted; an errno on failure.
int ListDosNames(const std::string& dir, std::vector<std::string>* names);

// Where a qualified DOS path ("C:\DIR\NAME.EXT") lies on the host. Each name is the entry
// spelt exactly so, else the first in byte order that matches without regard to case among the
// 8.3 names (directories only, for all but the last name).
struct HostPath {
  int error;         // 0, or the error number that refuses the path
  std::string path;  // the host path; for a missing last name, the DOS name in its directory
  bool exists;       // the last name was found in its directory
  bool vacant;       // not found, and no entry of its directory bears it in any case
  struct stat st;    // the entry's, when it exists
};
// Resolves the directories of the path and looks up its last name.
HostPath ResolveDosPath(const char* dos_path);
// Resolves every name of the path as a directory.
HostPath ResolveDosDirectory(const std::string& dos_path);
