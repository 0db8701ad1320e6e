// DOS attributes from the user.DOSATTRIB extended attribute, the FAT driver and the mode bits.
#include "attributes.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// `*kept` says whether the file system keeps user extended attributes at all; vfat keeps none.
unsigned XattrAttributes(const std::string& path, bool* kept) {
  char value[256];
  ssize_t n = getxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value);
  *kept = n >= 0 || (errno != ENOTSUP && errno != ENOSYS);
  if (n >= 0 || errno != ERANGE) return n > 0 ? ParseDosAttrib(value, static_cast<size_t>(n)) : 0;
  std::vector<char> long_value(static_cast<size_t>(
      std::max<ssize_t>(getxattr(path.c_str(), "user.DOSATTRIB", nullptr, 0), 0)));
  n = getxattr(path.c_str(), "user.DOSATTRIB", long_value.data(), long_value.size());
  return n > 0 ? ParseDosAttrib(long_value.data(), static_cast<size_t>(n)) : 0;
}

unsigned FatAttributes(const std::string& path) {
  struct statfs fs;
  if (statfs(path.c_str(), &fs) != 0 || fs.f_type != MSDOS_SUPER_MAGIC) return 0;
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 0;
  __u32 attributes = 0;
  if (ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) != 0) attributes = 0;
  close(fd);
  return attributes;
}

}  // namespace

// Only a file system without extended attributes can be vfat: its attributes are asked for there.
unsigned DosAttributes(const std::string& host_path, const struct stat& st) {
  bool kept;
  unsigned attributes = XattrAttributes(host_path, &kept);
  if (!kept) attributes |= FatAttributes(host_path);
  attributes &= DosReadOnly | DosHidden | DosSystem;
  if (S_ISDIR(st.st_mode)) return attributes | DosDirectory;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attributes |= DosReadOnly;
  return attributes;
}

unsigned ParseDosAttrib(const char* text, size_t length) {
  size_t i = 0;
  while (i < length && text[i] == ' ') ++i;
  unsigned base = 10;
  if (i + 1 < length && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  unsigned value = 0;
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
