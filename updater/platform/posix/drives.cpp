// Drive letters mapped to host directories, as DOSBox's mount does.
#include "drives.h"

#include <limits.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "dos_names.h"
#include "platform/shared/dos_spelling.h"

namespace {

bool RealDirectory(const char* path, char* out) {
  struct stat st;
  return realpath(path, out) != nullptr && stat(out, &st) == 0 && S_ISDIR(st.st_mode);
}

// Read once, when first needed: the program never changes its working directory. nullptr when
// it has none: it was removed.
const char* WorkingDirectory() {
  static char working_directory[PATH_MAX];
  static bool read = false, known = false;
  if (!read) known = RealDirectory(".", working_directory);
  read = true;
  return known ? working_directory : nullptr;
}

}  // namespace

const char* DriveBase(char drive) {
  drive = Capital(drive);
  if (drive < 'A' || drive > 'Z') return nullptr;
  char variable[] = "DOSDRIVE_?";
  variable[9] = drive;
  const char* mapped = getenv(variable);
  if (mapped != nullptr && mapped[0] != 0) return mapped;
  return drive == 'C' ? "." : nullptr;
}

bool DriveRoot(char drive, char* out) {
  const char* base = DriveBase(drive);
  return base != nullptr && RealDirectory(base, out);
}

bool WorkingDirectoryBelowRoot(char drive, char* out) {
  out[0] = 0;
  const char* base = DriveBase(drive);
  if (base == nullptr) return false;
  if (std::strcmp(base, ".") == 0) return true;  // the working directory is C:'s root
  char root[PATH_MAX];
  if (!RealDirectory(base, root)) return false;
  if (Capital(drive) != 'C') return true;
  // A removed working directory may have stood anywhere in C:, so C: has no current directory.
  const char* cwd = WorkingDirectory();
  if (cwd == nullptr) return false;
  size_t length = std::strlen(root);
  if (length == 1) length = 0;  // the root is "/"
  if (std::strncmp(cwd, root, length) != 0 || cwd[length] != '/') return true;
  std::strcpy(out, cwd + length + 1);
  return true;
}

// Composed apart and copied whole, so that `out` is unchanged when the name cannot be given.
bool DriveCurrentDirectory(char drive, char* out, size_t capacity) {
  char below[PATH_MAX], dir[PATH_MAX];
  if (!WorkingDirectoryBelowRoot(drive, below)) return false;
  size_t length = 0;
  for (char* name = std::strtok(below, "/"); name != nullptr; name = std::strtok(nullptr, "/")) {
    if (length > 0) dir[length++] = '\\';
    if (!IsDosName(name) || !DosSpelling(name, dir + length, DosNameSize)) return false;
    length += std::strlen(dir + length);
  }
  if (length >= capacity) return false;
  dir[length] = 0;
  std::memcpy(out, dir, length + 1);
  return true;
}
