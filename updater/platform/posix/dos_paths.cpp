// DOS paths looked up on the host without regard to case.
#include "dos_paths.h"

#include <cerrno>
#include <cstring>

#include "dos_names.h"
#include "drives.h"
#include "host_errors.h"
#include "platform/error_numbers.h"
#include "platform/shared/dos_spelling.h"

namespace {

// A qualified path is at most 129 characters; other callers get some room beyond that.
constexpr size_t DosPathMax = 260;
// ScanForName's answer when the directory holds no entry of the name.
constexpr int NoSuchName = -1;

bool IsAbsence(int err) { return err == ENOENT || err == ENOTDIR; }

int Refusal(int err) { return IsAbsence(err) ? ErrorPathNotFound : DosErrorOf(err); }

// The host path for system calls: "" is the working directory.
const char* Here(const char* path) { return path[0] != 0 ? path : "."; }

// The names of a DOS path after its drive, in DOS spelling; "." and ".." are worked out, and a
// name's closing dot dropped ("DOORS." is "DOORS").
struct DosNames {
  char drive;
  size_t count;
  char* name[DosPathMax / 2 + 1];
  char text[DosPathMax + 1];
};

void AddName(DosNames& names, char* name) {
  size_t length = std::strlen(name);
  if (std::strcmp(name, "..") == 0) {
    if (names.count > 0) --names.count;
  } else if (length > 0 && std::strcmp(name, ".") != 0) {
    if (name[length - 1] == '.') name[length - 1] = 0;
    names.name[names.count++] = name;
  }
}

bool SplitNames(const char* dos_path, DosNames* names) {
  names->drive = 'C';
  names->count = 0;
  if (dos_path[0] != 0 && dos_path[1] == ':') {
    names->drive = Capital(dos_path[0]);
    dos_path += 2;
  }
  size_t length = std::strlen(dos_path);
  if (length > DosPathMax) return false;
  for (size_t i = 0; i <= length; ++i) names->text[i] = Capital(dos_path[i]);
  for (char* name = names->text;;) {
    char* end = name + std::strcspn(name, "\\/");
    bool last = *end == 0;
    *end = 0;
    AddName(*names, name);
    if (last) return true;
    name = end + 1;
  }
}

bool IsDirectoryEntry(const char* dir, const struct dirent* entry) {
  if (entry->d_type == DT_DIR) return true;
  if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return false;
  char path[PATH_MAX];
  std::strcpy(path, dir);
  struct stat st;
  return AppendHostName(path, entry->d_name) && stat(Here(path), &st) == 0 && S_ISDIR(st.st_mode);
}

// Reads `dir` once for the entries that DOS calls `dos_name` and keeps the first of them in byte
// order, as a sorted listing would give it, in `found` (DosNameSize bytes). 0, NoSuchName or an
// errno.
int ScanForName(const char* dir, const char* dos_name, bool directories_only, char* found) {
  DIR* listing = OpenHostDirectory(Here(dir));
  if (listing == nullptr) return errno;
  bool any = false;
  while (const struct dirent* entry = NextDosEntry(listing)) {
    if (!IsDosNameOf(entry->d_name, dos_name)) continue;
    if (any && std::strcmp(entry->d_name, found) >= 0) continue;
    if (directories_only && !IsDirectoryEntry(dir, entry)) continue;
    std::strcpy(found, entry->d_name);
    any = true;
  }
  int err = errno;
  closedir(listing);
  return err != 0 ? err : any ? 0 : NoSuchName;
}

// Appends the directories names[from, to) to `path`, each the exact spelling when that is a
// directory, else the first directory of that DOS name. 0 or the error number that refuses it.
int WalkDirectories(const DosNames& names, size_t from, size_t to, char* path) {
  for (size_t i = from; i < to; ++i) {
    size_t length = std::strlen(path);
    if (!AppendHostName(path, names.name[i])) return DosErrorOf(ENAMETOOLONG);
    struct stat st;
    int err = stat(path, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (err == 0) continue;
    if (!IsAbsence(err)) return Refusal(err);
    path[length] = 0;
    char found[DosNameSize];
    err = ScanForName(path, names.name[i], true, found);
    if (err != 0) return err == NoSuchName ? ErrorPathNotFound : Refusal(err);
    if (!AppendHostName(path, found)) return DosErrorOf(ENAMETOOLONG);
  }
  return 0;
}

// Where the lookup of the path starts, in `path`, and how many of its names that start has
// `taken`: the drive's base, and on C: the working directory's own host folders for the leading
// names that name them. The working directory is the folder the program started in, whatever twins
// in another case stand beside it or its parents.
int StartOf(const DosNames& names, char* path, size_t* taken) {
  *taken = 0;
  const char* base = DriveBase(names.drive);
  if (base == nullptr) return ErrorDeviceUnavailable;
  if (std::strlen(base) >= PATH_MAX) return DosErrorOf(ENAMETOOLONG);
  std::strcpy(path, std::strcmp(base, ".") == 0 ? "" : base);
  char below[PATH_MAX];
  if (names.drive != 'C' || path[0] == 0 || !WorkingDirectoryBelowRoot('C', below)) return 0;
  for (char* name = std::strtok(below, "/"); name != nullptr; name = std::strtok(nullptr, "/")) {
    if (*taken == names.count || !IsDosNameOf(name, names.name[*taken])) break;
    if (!AppendHostName(path, name)) return DosErrorOf(ENAMETOOLONG);
    ++*taken;
  }
  return 0;
}

bool AppendNames(char* path, const DosNames& names, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (!AppendHostName(path, names.name[i])) return false;
  return true;
}

void Refuse(HostPath* out, int error) {
  out->error = error;
  out->named = out->exists = false;
}

// The last name in the directory `out->path`, whose exact spelling is known to be absent. 0, or
// the errno of a directory that cannot be read.
int FindLastName(const char* dos_name, HostPath* out) {
  char found[DosNameSize];
  int err = ScanForName(out->path, dos_name, false, found);
  if (err != 0 && err != NoSuchName) return err;
  if (!AppendHostName(out->path, err == 0 ? found : dos_name)) return ENAMETOOLONG;
  out->named = err == 0;
  out->exists = out->named && stat(out->path, &out->st) == 0;  // not so for a broken link
  return 0;
}

}  // namespace

void ResolveDosDirectory(const char* dos_path, HostPath* out) {
  DosNames names;
  size_t taken = 0;
  Refuse(out, SplitNames(dos_path, &names) ? StartOf(names, out->path, &taken) : ErrorBadFileName);
  if (out->error == 0) out->error = WalkDirectories(names, taken, names.count, out->path);
  if (out->error != 0) return;
  if (out->path[0] == 0) std::strcpy(out->path, ".");
  if (stat(out->path, &out->st) != 0) return Refuse(out, Refusal(errno));
  out->named = out->exists = true;
}

// The whole path spelt exactly so takes one call; only a name that is not gives a scan of its
// directory, and a directory that is not the walk, one name at a time.
void ResolveDosPath(const char* dos_path, HostPath* out) {
  DosNames names;
  size_t taken = 0;
  Refuse(out, SplitNames(dos_path, &names) ? StartOf(names, out->path, &taken) : ErrorBadFileName);
  if (out->error != 0) return;
  if (taken == names.count) return ResolveDosDirectory(dos_path, out);
  size_t start = std::strlen(out->path);
  if (!AppendNames(out->path, names, taken, names.count))
    return Refuse(out, DosErrorOf(ENAMETOOLONG));
  if (stat(out->path, &out->st) == 0) {
    out->named = out->exists = true;
    return;
  }
  if (!IsAbsence(errno)) return Refuse(out, Refusal(errno));
  // The directories as spelt first; walked one name at a time only when that is not there.
  out->path[start] = 0;
  AppendNames(out->path, names, taken, names.count - 1);
  const char* last = names.name[names.count - 1];
  int err = FindLastName(last, out);
  if (IsAbsence(err)) {
    out->path[start] = 0;
    out->error = WalkDirectories(names, taken, names.count - 1, out->path);
    if (out->error != 0) return;
    err = FindLastName(last, out);
  }
  if (err != 0) Refuse(out, Refusal(err));
}
