// DOS drives on host directories, and the current directory of a drive.
#pragma once
#include <cstddef>

// The host directory where lookups on a drive (either case) start: DOSDRIVE_<letter> as given,
// "." (the working directory, which the program never changes) for C: otherwise; nullptr for no
// mapping. It asks the file system nothing.
const char* DriveBase(char drive);

// The real host path of the drive's root into `out` (PATH_MAX bytes); false when the letter names
// no existing directory.
bool DriveRoot(char drive, char* out);

// The working directory below C:'s root as its host names, "bbs/Node1", into `out` (PATH_MAX
// bytes): "" when it is C:'s root or lies outside it, and for every other drive. False when the
// drive does not exist, and for C: mapped elsewhere when the working directory was removed. The
// working directory is read once in a process, the first time it is needed here.
bool WorkingDirectoryBelowRoot(char drive, char* out);

// The drive's current directory as DOS names it: "" at the root, "BBS\NODE1". Only C: can have
// one below its root: the working directory, when it lies inside C:. False when the drive does
// not exist, the working directory's path below C: holds a name DOS cannot give, or it does not
// fit in `capacity`.
bool DriveCurrentDirectory(char drive, char* out, size_t capacity);
