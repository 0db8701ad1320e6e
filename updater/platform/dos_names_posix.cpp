// DOS drives on host directories, 8.3 names looked up without regard to case, DOS attributes.
#include "dos_names_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "../fatal_report.h"

namespace {

// How host failures read as DOS errors; anything else is a failure of the device.
struct ErrnoRow {
  int err;
  int error;
};

// A missing last name does not get its number here: ResolveDosPath takes ENOENT out before it asks
// DosErrorOf, so that a file still to be created is no error.
const ErrnoRow ErrnoTable[] = {
    {ENOENT, ErrorPathNotFound},      {ENOTDIR, ErrorPathNotFound},
    {ELOOP, ErrorPathNotFound},       {EACCES, ErrorPathFileAccess},
    {EPERM, ErrorPathFileAccess},     {EEXIST, ErrorPathFileAccess},
    {EISDIR, ErrorPathFileAccess},    {ETXTBSY, ErrorPathFileAccess},
    {EBUSY, ErrorPathFileAccess},     {EROFS, ErrorPermissionDenied},
    {EMFILE, ErrorTooManyFiles},      {ENFILE, ErrorTooManyFiles},
    {ENOSPC, ErrorDiskFull},          {EDQUOT, ErrorDiskFull},
    {EFBIG, ErrorDiskFull},           {ENAMETOOLONG, ErrorBadFileName},
    {EINVAL, ErrorBadFileName},       {ENXIO, ErrorDeviceUnavailable},
    {ENODEV, ErrorDeviceUnavailable}, {ENOMEDIUM, ErrorDiskNotReady},
    {EMEDIUMTYPE, ErrorDiskMedia},    {ENOMEM, ErrorOutOfMemory},
};

// Gives the absolute path with links resolved, or an empty string where the path is missing or is
// no directory. Callers read the empty string as "no such drive".
std::string RealDirectory(const char* path) {
  char* real = realpath(path, nullptr);
  if (real == nullptr) return "";
  std::string result(real);
  free(real);
  struct stat st;
  if (stat(result.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
  return result;
}

bool RefusedInName(unsigned char c) {
  // The dot is refused too, so a second dot fails in the extension: "A.B.C" is no DOS name. Spaces
  // and bytes above 127 pass.
  return c < 32 || std::strchr("\"*+,./:;<=>?[\\]|", c) != nullptr;
}

bool IsNamePart(const std::string& s, size_t from, size_t to, size_t most) {
  // An empty part fails, which keeps ".profile", "README.", "." and ".." out of the listings.
  if (to <= from || to - from > most) return false;
  for (size_t i = from; i < to; ++i)
    if (RefusedInName(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The names of a DOS path after its drive; "." and ".." are worked out, and a name's closing
// dot dropped ("DOORS." is "DOORS").
std::vector<std::string> SplitNames(const char* rest) {
  std::vector<std::string> names;
  std::string name;
  // The closing zero ends a name just as a separator does, so the last name is stored before the
  // return.
  for (const char* p = rest;; ++p) {
    if (*p != 0 && *p != '\\' && *p != '/') {
      name += *p;
      continue;
    }
    if (name == "..") {
      // A ".." at the root stays at the root. It is worked out on the text alone, so the name it
      // cancels need not exist.
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      if (name.back() == '.') name.pop_back();
      // FindDosName compares against capitals, so the names are capitalised here:
      // "\GAMES\..\doors." gives just "DOORS".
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

// Walks the first `count` names down from the drive's root, each of which must be a directory. On
// a failure below the root, the path is the last directory that was reached.
HostPath ResolveNames(char drive, const std::vector<std::string>& names, size_t count) {
  std::string dir = DriveRoot(drive);
  if (dir.empty()) return HostPath{ErrorDeviceUnavailable, "", false};
  for (size_t i = 0; i < count; ++i) {
    std::string host;
    int err = FindDosName(dir, names[i], true, &host);
    if (err == ENOENT || err == ENOTDIR) return HostPath{ErrorPathNotFound, dir, false};
    if (err != 0) return HostPath{DosErrorOf(err), dir, false};
    dir += (dir == "/" ? "" : "/") + host;
  }
  return HostPath{0, dir, true};
}

unsigned XattrAttributes(const std::string& path) {
  std::vector<char> value(256);
  ssize_t n = getxattr(path.c_str(), "user.DOSATTRIB", value.data(), value.size());
  // The value did not fit in 256 bytes: ask for its size, then read it again into a buffer that
  // large.
  if (n < 0 && errno == ERANGE) {
    n = getxattr(path.c_str(), "user.DOSATTRIB", nullptr, 0);
    if (n > 0) value.resize(static_cast<size_t>(n));
    if (n > 0) n = getxattr(path.c_str(), "user.DOSATTRIB", value.data(), value.size());
  }
  if (n <= 0) return 0;
  return ParseDosAttrib(value.data(), static_cast<size_t>(n));
}

unsigned FatAttributes(const std::string& path) {
  struct statfs fs;
  // The attribute request belongs to the FAT driver, so files on other file systems are not even
  // opened.
  if (statfs(path.c_str(), &fs) != 0 || fs.f_type != MSDOS_SUPER_MAGIC) return 0;
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 0;
  __u32 attributes = 0;
  if (ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) != 0) attributes = 0;
  close(fd);
  return attributes;
}

}  // namespace

std::string DriveRoot(char drive) {
  if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
  if (drive < 'A' || drive > 'Z') return "";
  std::string variable = std::string("DOSDRIVE_") + drive;
  const char* mapped = getenv(variable.c_str());
  // A mapping that is set but names no directory leaves the drive absent, even C; only an unset or
  // empty one lets C fall back to the current directory.
  if (mapped != nullptr && mapped[0] != 0) return RealDirectory(mapped);
  return drive == 'C' ? RealDirectory(".") : "";
}

bool DriveCurrentDirectory(char drive, std::string* out) {
  std::string root = DriveRoot(drive);
  if (root.empty()) return false;
  out->clear();
  std::string cwd = RealDirectory(".");
  // The closing slash keeps "/srv/dos" from matching "/srv/dosbox".
  std::string prefix = root == "/" ? root : root + "/";
  if (drive != 'C' && drive != 'c') return true;
  if (cwd.compare(0, prefix.size(), prefix) != 0) return true;
  // The added slash lets the loop end each name at a slash, the last one included: "games/doors/"
  // gives "GAMES\DOORS".
  std::string below = cwd.substr(prefix.size()) + "/";
  for (size_t from = 0, slash; (slash = below.find('/', from)) != std::string::npos;
       from = slash + 1) {
    std::string name = below.substr(from, slash - from);
    // A host directory without an 8.3 name cannot be spelled for DOS, so the whole call fails;
    // `out` may then hold the names before it.
    if (!IsDosName(name)) return false;
    *out += (out->empty() ? "" : "\\") + DosSpelling(name);
  }
  return true;
}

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
    // readdir returns null both at the end and on an error; only errno, cleared before each call,
    // tells them apart.
    errno = 0;
    struct dirent* entry = readdir(d);
    if (entry == nullptr) break;
    if (IsDosName(entry->d_name)) names->push_back(entry->d_name);
  }
  // Saved first, since closedir may change errno.
  int err = errno;
  closedir(d);
  // readdir's order is arbitrary; sorting makes FindDosName pick the same file each time when
  // names differ only in case.
  std::sort(names->begin(), names->end());
  return err;
}

// `dos_name` must be in capitals already. The result is 0 or an errno value, which callers turn
// into a DOS error.
int FindDosName(const std::string& dir, const std::string& dos_name, bool directories_only,
                std::string* host_name) {
  std::vector<std::string> names;
  int err = ListDosNames(dir, &names);
  if (err != 0) return err;
  // The first pass wants the exact spelling, the second ignores case. "DOORS" thus wins over
  // "Doors", and "Doors" over "doors", as capitals sort first.
  for (int exact = 1; exact >= 0; --exact) {
    for (const std::string& name : names) {
      if (exact ? name != dos_name : DosSpelling(name) != dos_name) continue;
      if (directories_only && !IsDirectory(dir + "/" + name)) continue;
      *host_name = name;
      return 0;
    }
  }
  return ENOENT;
}

HostPath ResolveDosDirectory(const std::string& dos_path) {
  const char* rest;
  char drive = DriveOf(dos_path.c_str(), &rest);
  std::vector<std::string> names = SplitNames(rest);
  return ResolveNames(drive, names, names.size());
}

// The directories must exist but the last name need not: then the error is 0, `found` is false and
// the path ends in the capitalised name, ready for creating the file.
HostPath ResolveDosPath(const char* dos_path) {
  const char* rest;
  char drive = DriveOf(dos_path, &rest);
  std::vector<std::string> names = SplitNames(rest);
  // A bare root has no last name to split off, and size() - 1 would wrap around.
  if (names.empty()) return ResolveNames(drive, names, 0);
  HostPath dir = ResolveNames(drive, names, names.size() - 1);
  if (dir.error != 0) return dir;
  std::string host;
  int err = FindDosName(dir.path, names.back(), false, &host);
  if (err != 0 && err != ENOENT) return HostPath{DosErrorOf(err), dir.path, false};
  bool found = err == 0;
  std::string leaf = found ? host : names.back();
  return HostPath{0, dir.path + (dir.path == "/" ? "" : "/") + leaf, found};
}

unsigned DosAttributes(const std::string& host_path, const struct stat& st) {
  // The mask drops other stored bits; whether this is a directory is decided by `st` alone.
  unsigned attributes = (XattrAttributes(host_path) | FatAttributes(host_path)) &
                        (DosReadOnly | DosHidden | DosSystem);
  if (S_ISDIR(st.st_mode)) return attributes | DosDirectory;
  // Read-only means that nobody may write: mode 0444 sets the bit, 0644 does not.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attributes |= DosReadOnly;
  return attributes;
}

// Reads decimal or 0x-prefixed hexadecimal up to the first other character, so "0x21" gives 33 and
// text without digits gives 0. The text needs no closing zero.
unsigned ParseDosAttrib(const char* text, size_t length) {
  size_t i = 0;
  while (i < length && text[i] == ' ') ++i;
  unsigned base = 10;
  if (i + 1 < length && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  unsigned value = 0;
  // Stopping once the value reaches 0x10000 keeps a long run of digits from overflowing.
  for (; i < length && value < 0x10000; ++i) {
    char c = text[i];
    int digit = c >= '0' && c <= '9'                 ? c - '0'
                : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
    if (digit < 0) break;
    value = value * base + static_cast<unsigned>(digit);
  }
  return value;
}

int DosErrorOf(int err) {
  for (const ErrnoRow& row : ErrnoTable)
    if (row.err == err) return row.error;
  return ErrorDeviceIo;
}

// DosErrorOf gives ErrorDeviceIo for an errno outside its table, so such a failure counts as the
// drive's too.
bool IsDriveFailure(int error) {
  return error == ErrorDeviceIo || error == ErrorDeviceUnavailable || error == ErrorDiskNotReady ||
         error == ErrorDiskMedia || error == ErrorDeviceFault;
}
