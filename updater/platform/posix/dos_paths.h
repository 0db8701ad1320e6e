// DOS paths resolved to host paths.
#pragma once
#include <limits.h>
#include <sys/stat.h>

// Where a qualified DOS path ("C:\DIR\NAME.EXT") lies on the host. Each name is the entry spelt
// exactly so, else the first in byte order that matches without regard to case among the 8.3
// names (directories only, for all but the last name).
struct HostPath {
  int error;    // 0, or the error number that refuses the path
  bool named;   // an entry bears the last name (it may be a link that leads nowhere)
  bool exists;  // and it leads to a file or directory, whose `st` this is
  struct stat st;
  char path[PATH_MAX];  // the host path; for a missing last name, its DOS name in its directory
};
// Resolves the directories of the path and looks up its last name.
void ResolveDosPath(const char* dos_path, HostPath* out);
// Resolves every name of the path as a directory.
void ResolveDosDirectory(const char* dos_path, HostPath* out);
