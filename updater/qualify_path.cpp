// DOS path qualification: drive, current directory, capitals, "." and "..", 8.3 names, refusals.
#include "qualify_path.h"

#include "fatal_report.h"
#include "platform/shared/dos_spelling.h"
#include "platform/files.h"

namespace {

// A path under construction. Once `error` is set, the loops that feed it stop, so later components
// are not looked at.
struct PathForm {
  char* out;
  size_t capacity;
  size_t length;
  int error;
};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Unsigned, so that bytes above 127 are not taken for control characters. "*" and "?" pass.
bool IsRefused(unsigned char c) {
  if (c < 32) return true;
  for (const char* r = "\"+,:;<=>[]|"; *r != 0; ++r)
    if (c == static_cast<unsigned char>(*r)) return true;
  return false;
}

void AppendChar(PathForm& f, char c) {
  if (f.length + 1 >= f.capacity) {
    if (f.error == 0) f.error = ErrorOutOfStringSpace;
    return;
  }
  f.out[f.length++] = c;
}

// ".." drops the last component; at the root ("D:\") there is none to drop.
void DropComponent(PathForm& f) {
  if (f.length <= 3) {
    f.error = ErrorBadFileName;
    return;
  }
  while (f.length > 3 && f.out[f.length - 1] != '\\') --f.length;
  // The separator goes with the name, but the root's own stays: "C:\BBS\DOORS" becomes "C:\BBS",
  // and "C:\BBS" becomes "C:\".
  if (f.length > 3) --f.length;
}

// A name reaching a ninth character without a dot gets one there; extensions keep three.
void PutName(PathForm& f, const char* name, size_t n) {
  if (f.length > 3) AppendChar(f, '\\');
  size_t base = 0, ext = 0;
  bool dotted = false;
  for (size_t i = 0; i < n && f.error == 0; ++i) {
    char c = Capital(name[i]);
    if (IsRefused(static_cast<unsigned char>(c))) f.error = ErrorBadFileName;
    if (c == '.' || (!dotted && base == 8)) {
      if (dotted) f.error = ErrorBadFileName;
      dotted = true;
      AppendChar(f, '.');
      if (c == '.') continue;
    }
    if (!dotted)
      ++base, AppendChar(f, c);
    else if (ext++ < 3)
      AppendChar(f, c);
  }
  if (dotted && ext == 0 && f.error == 0) --f.length;  // "NAME." is "NAME"
}

void PutComponent(PathForm& f, const char* c, size_t n) {
  // Doubled, leading and trailing separators give empty components, which vanish here.
  if (n == 0 || (n == 1 && c[0] == '.')) return;
  if (n == 2 && c[0] == '.' && c[1] == '.') return DropComponent(f);
  // "." and ".." are dealt with above, so this refuses names such as ".HIDDEN" and "...".
  if (c[0] == '.') {
    f.error = ErrorBadFileName;
    return;
  }
  PutName(f, c, n);
}

void PutComponents(PathForm& f, Text path) {
  size_t start = 0;
  // The end of the text closes the last component as a separator would, hence `<=`.
  for (size_t i = 0; i <= path.length && f.error == 0; ++i) {
    if (i < path.length && !IsSeparator(path.data[i])) continue;
    PutComponent(f, path.data + start, i - start);
    start = i + 1;
  }
}

// Two separators first ("\\SERVER\SHARE\", "\\.\", also after a drive) name a network share or a
// device, as DOS reads them: never a folder of this drive. Further on, a run of separators is one.
bool NamesShareOrDevice(Text rest) {
  return rest.length >= 2 && IsSeparator(rest.data[0]) && IsSeparator(rest.data[1]);
}

}  // namespace

DriveChoice ChooseDrive(Text path, char current_drive) {
  if (path.length >= 2 && path.data[1] == ':')
    return DriveChoice{Capital(path.data[0]), Text{path.data + 2, path.length - 2}};
  return DriveChoice{current_drive, path};
}

int FormQualifiedPath(char drive, Text current_dir, Text rest, char* out, size_t capacity,
                      size_t* length) {
  PathForm f{out, capacity, 0, 0};
  AppendChar(f, drive);
  AppendChar(f, ':');
  AppendChar(f, '\\');
  if (f.error == 0 && NamesShareOrDevice(rest)) f.error = ErrorBadFileName;
  if (rest.length == 0 || !IsSeparator(rest.data[0])) PutComponents(f, current_dir);
  PutComponents(f, rest);
  if (f.error == 0 && f.length > QualifiedPathMax) f.error = ErrorBadFileName;
  if (f.error == 0) f.out[f.length] = 0;
  *length = f.length;
  return f.error;
}

NOINLINE Text QualifyPath(TextSpace& space, Text full_path) {
  const void* where = CALLER;
  DriveChoice choice = ChooseDrive(full_path, CurrentDrive());
  if (!DriveExists(choice.drive)) RaiseFatalError(ErrorDeviceUnavailable, where);
  // Only a relative path needs the drive's current directory; a drive may have none that DOS
  // can name (a host working directory with a long name).
  char current_dir[QualifiedPathMax + 1] = "";
  // "C:NAME" is relative too, and "C:" alone gives the current directory itself.
  bool relative = choice.rest.length == 0 || !IsSeparator(choice.rest.data[0]);
  if (relative && CurrentDirectory(choice.drive, current_dir, sizeof current_dir) != 0)
    RaiseFatalError(ErrorDeviceUnavailable, where);
  char* out = space.base + space.used;
  size_t length = 0;
  int error = FormQualifiedPath(choice.drive, TextOf(current_dir), choice.rest, out,
                                space.size - space.used, &length);
  if (error != 0) RaiseFatalError(error, where);
  // The space is claimed only after success, with the NUL counted, so the next text starts behind
  // it.
  space.used += length + 1;
  return Text{out, length};
}
