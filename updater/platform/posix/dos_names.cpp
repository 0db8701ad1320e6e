// 8.3 names: which host names DOS sees, how it spells them, and host directories read for them.
#include "dos_names.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/shared/dos_spelling.h"

namespace {

// Taken as unsigned so that bytes from 0x80 up, as in UTF-8 names, do not count as below 32.
bool RefusedInName(unsigned char c) {
  return c < 32 || std::strchr("\"*+,./:;<=>?[\\]|", c) != nullptr;
}

bool IsNamePart(const char* from, const char* to, size_t most) {
  if (to <= from || static_cast<size_t>(to - from) > most) return false;
  for (const char* p = from; p < to; ++p)
    if (RefusedInName(static_cast<unsigned char>(*p))) return false;
  return true;
}

}  // namespace

bool IsDosName(const char* name) {
  const char* dot = std::strchr(name, '.');
  const char* end = name + std::strlen(name);
  if (dot == nullptr) return IsNamePart(name, end, 8);
  // A second dot falls into the extension, where it is refused; "." and ".." fail on the empty
  // part before the dot.
  return IsNamePart(name, dot, 8) && IsNamePart(dot + 1, end, 3);
}

bool DosSpelling(const char* name, char* out, size_t capacity) {
  size_t length = std::strlen(name);
  if (length >= capacity) return false;
  for (size_t i = 0; i <= length; ++i) out[i] = Capital(name[i]);
  return true;
}

bool IsDosNameOf(const char* host_name, const char* dos_name) {
  size_t i = 0;
  // A shorter dos_name ends the loop at its closing zero, so nothing past it is read.
  for (; host_name[i] != 0; ++i)
    if (Capital(host_name[i]) != dos_name[i]) return false;
  return dos_name[i] == 0 && IsDosName(host_name);
}

DIR* OpenHostDirectory(const char* path) { return opendir(path); }

const struct dirent* NextDosEntry(DIR* dir) {
  for (;;) {
    // readdir gives nullptr both at the end and on failure and leaves errno alone at the end, so
    // it is cleared before each read.
    errno = 0;
    const struct dirent* entry = readdir(dir);
    if (entry == nullptr || IsDosName(entry->d_name)) return entry;
  }
}

bool AppendHostName(char* path, const char* name) {
  size_t length = std::strlen(path), n = std::strlen(name);
  bool slash = length > 0 && path[length - 1] != '/';
  // Checked before the first write, which keeps the path unchanged on false; the 1 is the closing
  // zero.
  if (length + slash + n + 1 > PATH_MAX) return false;
  if (slash) path[length++] = '/';
  std::memcpy(path + length, name, n + 1);
  return true;
}
