// DOS drives, 8.3 names and file attributes on the host's directories.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

constexpr unsigned DosReadOnly = 0x01;
constexpr unsigned DosHidden = 0x02;
constexpr unsigned DosSystem = 0x04;
constexpr unsigned DosDirectory = 0x10;

// The host directory behind a drive letter (either case): DOSDRIVE_<letter> when set, the
// working directory for C: otherwise; "" when the letter names no existing directory.
std::string DriveRoot(char drive);

// The drive's current directory as DOS names it: "" at the root, "BBS\NODE1". Only C: can have
// one below its root: the working directory, when it lies inside C:. False when the drive does
// not exist or the working directory's path below C: holds a name DOS cannot give. The working
// directory is read once in a process, the first time it is needed here.
bool DriveCurrentDirectory(char drive, std::string* out);

// A host name that DOS can see: 1 to 8 name characters, an optional dot and 1 to 3 extension
// characters, none that DOS refuses in a name.
bool IsDosName(const std::string& name);
// A name as DOS spells it: small letters a to z made capitals.
std::string DosSpelling(const std::string& name);

// The host names in `dir` that DOS can see, sorted; an errno on failure.
int ListDosNames(const std::string& dir, std::vector<std::string>* names);

// The host directory where lookups on a drive start: DOSDRIVE_<letter> as given, "." (the
// working directory, which the program never changes) for C: otherwise; "" for no mapping.
// Unlike DriveRoot it asks the file system nothing.
std::string DriveBase(char drive);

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

// The read-only, hidden, system and directory attributes of an entry: from the user.DOSATTRIB
// extended attribute, from the FAT driver on a vfat mount, and read-only for a file without any
// write permission bit.
unsigned DosAttributes(const std::string& host_path, const struct stat& st);
// The number at the start of a user.DOSATTRIB value: "0x21" or "33"; what follows is ignored.
unsigned ParseDosAttrib(const char* text, size_t length);

// The error number of a failing host call with `err` as errno.
int DosErrorOf(int err);
// A failure of the drive itself rather than a refusal of the name.
bool IsDriveFailure(int error);
