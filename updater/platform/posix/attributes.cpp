// DOS attributes from the user.DOSATTRIB extended attribute, the FAT driver and the mode bits.
#include "attributes.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <linux/limits.h>

#include <cerrno>

namespace {

// `*kept` says whether the file system keeps user extended attributes at all; vfat keeps none.
// The buffer holds the longest value there can be, so that no value is too long to read.
unsigned XattrAttributes(const char* path, bool* kept) {
  static char value[XATTR_SIZE_MAX];
  ssize_t n = getxattr(path, "user.DOSATTRIB", value, sizeof value);
  *kept = n >= 0 || (errno != ENOTSUP && errno != ENOSYS);
  return n > 0 ? ParseDosAttrib(value, static_cast<size_t>(n)) : 0;
}

unsigned FatAttributes(const char* path) {
  struct statfs fs;
  if (statfs(path, &fs) != 0 || fs.f_type != MSDOS_SUPER_MAGIC) return 0;
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 0;
  __u32 attributes = 0;
  if (ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) != 0) attributes = 0;
  close(fd);
  return attributes;
}

}  // namespace

// Only a file system without extended attributes can be vfat: its attributes are asked for there.
unsigned DosAttributes(const char* host_path, const struct stat& st) {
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
