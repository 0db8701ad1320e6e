// 8.3 names, and DOS paths looked up on the host without regard to case.
#include "dos_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "drives.h"
#include "fatal_report.h"
#include "host_errors.h"

namespace {

bool RefusedInName(unsigned char c) {
  return c < 32 || std::strchr("\"*+,./:;<=>?[\\]|", c) != nullptr;
}

bool IsNamePart(const std::string& s, size_t from, size_t to, size_t most) {
  if (to <= from || to - from > most) return false;
  for (size_t i = from; i < to; ++i)
    if (RefusedInName(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// The names of a DOS path after its drive; "." and ".." are worked out, and a name's closing
// dot dropped ("DOORS." is "DOORS").
std::vector<std::string> SplitNames(const char* rest) {
  std::vector<std::string> names;
  std::string name;
  for (const char* p = rest;; ++p) {
    if (*p != 0 && *p != '\\' && *p != '/') {
      name += *p;
      continue;
    }
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      if (name.back() == '.') name.pop_back();
      names.push_back(DosSpelling(name));
    }
    name.clear();
    if (*p == 0) return names;
  }
}

char DriveOf(const char* dos_path, const char** rest) {
  *rest = dos_path;
  if (dos_path[0] == 0 || dos_path[1] != ':') return 'C';
  *rest = dos_path + 2;
  return dos_path[0];
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir == ".") return name;
  return dir + (dir.back() == '/' ? "" : "/") + name;
}

std::string JoinNames(const std::string& base, const std::vector<std::string>& names,
                      size_t count) {
  std::string path = base;
  for (size_t i = 0; i < count; ++i) path = Join(path, names[i]);
  return path;
}

bool IsAbsence(int err) { return err == ENOENT || err == ENOTDIR; }

int OpenDirectory(int at, const std::string& name) {
  return openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
}

bool IsDirectoryEntry(int dir, const char* name, unsigned char type) {
  if (type == DT_DIR) return true;
  if (type != DT_UNKNOWN && type != DT_LNK) return false;
  struct stat st;
  return fstatat(dir, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// The entry as getdents64 lays it out.
struct HostEntry {
  uint64_t inode;
  int64_t next;
  unsigned short length;
  unsigned char type;
  char name[1];
};

// Reads the open directory `dir` once for the entries that DOS calls `dos_name` and keeps the
// first of them in byte order, as a sorted listing would give it. 0, ENOENT or an errno.
int ScanForName(int dir, const std::string& dos_name, bool directories_only,
                std::string* host_name) {
  alignas(8) char buffer[16384];
  bool found = false;
  for (;;) {
    ssize_t n = getdents64(dir, buffer, sizeof buffer);
    if (n < 0) return errno;
    if (n == 0) return found ? 0 : ENOENT;
    for (ssize_t at = 0; at < n;) {
      const HostEntry* entry = reinterpret_cast<const HostEntry*>(buffer + at);
      at += entry->length;
      std::string name = entry->name;
      if (!IsDosName(name) || DosSpelling(name) != dos_name) continue;
      if (found && name >= *host_name) continue;
      if (directories_only && !IsDirectoryEntry(dir, entry->name, entry->type)) continue;
      *host_name = name;
      found = true;
    }
  }
}

// Opens the directory that DOS calls `dos_name` inside the open directory `parent`: the exact
// spelling when it is a directory, else the first directory of that DOS name.
int OpenDosDirectory(int parent, const std::string& dos_name, std::string* host_name) {
  *host_name = dos_name;
  int dir = OpenDirectory(parent, dos_name);
  if (dir >= 0 || !IsAbsence(errno)) return dir;
  int err = ScanForName(parent, dos_name, true, host_name);
  if (err != 0) {
    errno = err;
    return -1;
  }
  return OpenDirectory(parent, *host_name);
}

HostPath Refusal(int err, const std::string& path) {
  return HostPath{IsAbsence(err) ? ErrorPathNotFound : DosErrorOf(err), path, false, false, {}};
}

// Opens the directory of the first `count` names, each found without regard to case; `path`
// receives its host path. -1 with a refusal in `*refused`.
int WalkDirectories(const std::string& base, const std::vector<std::string>& names, size_t count,
                    std::string* path, HostPath* refused) {
  *path = base;
  int dir = OpenDirectory(AT_FDCWD, base);
  for (size_t i = 0; i < count && dir >= 0; ++i) {
    std::string host;
    int next = OpenDosDirectory(dir, names[i], &host);
    int err = errno;
    close(dir);
    dir = next;
    errno = err;
    if (dir >= 0) *path = Join(*path, host);
  }
  if (dir < 0) *refused = Refusal(errno, *path);
  return dir;
}

// Opens the directory part of the path: in one call when every name in it is spelt exactly so
// (`*exact` then says so), else one name at a time.
int OpenDirectoryPart(const std::string& base, const std::vector<std::string>& names, size_t count,
                      bool* exact, std::string* path, HostPath* refused) {
  *path = JoinNames(base, names, count);
  int dir = OpenDirectory(AT_FDCWD, *path);
  *exact = dir >= 0;
  if (dir >= 0) return dir;
  if (!IsAbsence(errno)) {
    *refused = Refusal(errno, base);
    return -1;
  }
  return WalkDirectories(base, names, count, path, refused);
}

// The last name in the open directory `dir`, whose exact spelling is known to be absent when
// `exact_absent`; a name that no entry bears in any case is vacant.
HostPath FindLastName(int dir, const std::string& dir_path, const std::string& dos_name,
                      bool exact_absent) {
  HostPath result{0, Join(dir_path, dos_name), true, false, {}};
  if (!exact_absent && fstatat(dir, dos_name.c_str(), &result.st, 0) == 0) return result;
  if (!exact_absent && !IsAbsence(errno)) return Refusal(errno, dir_path);
  std::string host;
  int err = ScanForName(dir, dos_name, false, &host);
  if (err == ENOENT) return HostPath{0, result.path, false, true, {}};
  if (err != 0) return HostPath{DosErrorOf(err), dir_path, false, false, {}};
  result.path = Join(dir_path, host);
  result.exists = fstatat(dir, host.c_str(), &result.st, 0) == 0;  // not so for a broken link
  return result;
}

}  // namespace

bool IsDosName(const std::string& name) {
  size_t dot = name.find('.');
  if (dot == std::string::npos) return IsNamePart(name, 0, name.size(), 8);
  return IsNamePart(name, 0, dot, 8) && IsNamePart(name, dot + 1, name.size(), 3);
}

std::string DosSpelling(const std::string& name) {
  std::string dos = name;
  for (char& c : dos)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return dos;
}

int ListDosNames(const std::string& dir, std::vector<std::string>* names) {
  names->clear();
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return errno;
  for (;;) {
    errno = 0;
    struct dirent* entry = readdir(d);
    if (entry == nullptr) break;
    if (IsDosName(entry->d_name)) names->push_back(entry->d_name);
  }
  int err = errno;
  closedir(d);
  std::sort(names->begin(), names->end());
  return err;
}

HostPath ResolveDosDirectory(const std::string& dos_path) {
  const char* rest;
  char drive = DriveOf(dos_path.c_str(), &rest);
  std::vector<std::string> names = SplitNames(rest);
  std::string base = DriveBase(drive);
  if (base.empty()) return HostPath{ErrorDeviceUnavailable, "", false, false, {}};
  bool exact;
  HostPath result{0, "", true, false, {}};
  int dir = OpenDirectoryPart(base, names, names.size(), &exact, &result.path, &result);
  if (dir < 0) return result;
  if (fstat(dir, &result.st) != 0) result = Refusal(errno, result.path);
  close(dir);
  return result;
}

// The whole path spelt exactly so takes one call; only a name that is not gives the directory
// walk, one open directory at a time, and a scan of the directories where it is missing.
HostPath ResolveDosPath(const char* dos_path) {
  const char* rest;
  char drive = DriveOf(dos_path, &rest);
  std::vector<std::string> names = SplitNames(rest);
  if (names.empty()) return ResolveDosDirectory(dos_path);
  std::string base = DriveBase(drive);
  if (base.empty()) return HostPath{ErrorDeviceUnavailable, "", false, false, {}};
  HostPath result{0, JoinNames(base, names, names.size()), true, false, {}};
  if (fstatat(AT_FDCWD, result.path.c_str(), &result.st, 0) == 0) return result;
  if (!IsAbsence(errno)) return Refusal(errno, base);
  bool exact;
  int dir = OpenDirectoryPart(base, names, names.size() - 1, &exact, &result.path, &result);
  if (dir < 0) return result;
  result = FindLastName(dir, result.path, names.back(), exact);
  close(dir);
  return result;
}
