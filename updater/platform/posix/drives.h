// DOS drives on host directories, and the current directory of a drive.
#pragma once
#include <string>

// The host directory behind a drive letter (either case): DOSDRIVE_<letter> when set, the
// working directory for C: otherwise; "" when the letter names no existing directory.
std::string DriveRoot(char drive);

// The drive's current directory as DOS names it: "" at the root, "BBS\NODE1". Only C: can have
// one below its root: the working directory, when it lies inside C:. False when the drive does
// not exist or the working directory's path below C: holds a name DOS cannot give. The working
// directory is read once in a process, the first time it is needed here.
bool DriveCurrentDirectory(char drive, std::string* out);

// The host directory where lookups on a drive start: DOSDRIVE_<letter> as given, "." (the
// working directory, which the program never changes) for C: otherwise; "" for no mapping.
// Unlike DriveRoot it asks the file system nothing.
std::string DriveBase(char drive);
