// The DOS file services on host files: the search for ordinary files, open, create, write, close.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/error_numbers.h"
#include "attributes.h"
#include "dos_names.h"
#include "dos_paths.h"
#include "drives.h"
#include "host_errors.h"
#include "platform/shared/dos_spelling.h"
#include "platform/files.h"

namespace {

// The files the program holds open, with the position where each is written: a cut is made there.
// The writer holds one at a time; a few more slots cost nothing.
struct OpenFile {
  FileHandle handle;
  off_t at;
};
constexpr int OpenFileSlots = 8;
OpenFile open_files[OpenFileSlots];
int open_count = 0;

OpenFile* Find(FileHandle handle) {
  for (int i = 0; i < open_count; ++i)
    if (open_files[i].handle == handle) return &open_files[i];
  return nullptr;
}

// A refusal of the search is no failure; only the drive's own failures are.
int SearchResult(int error) { return IsDriveFailure(error) ? error : FileAbsent; }

// Whether the search for ordinary files sees the host entry: a regular file, not hidden or system.
int OrdinaryFile(const char* path, const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return FileAbsent;
  return (DosAttributes(path, st) & (DosHidden | DosSystem)) != 0 ? FileAbsent : FileFound;
}

// A write past the file-size limit must come back short rather than end the process; settled
// once, as the program starts.
const bool file_size_signal_ignored = signal(SIGXFSZ, SIG_IGN) != SIG_ERR;

// A call that a signal interrupts is made again, but not for ever: a drive that answers every
// call so is failing, and its EINTR reads as "Device I/O error".
constexpr int InterruptedTries = 64;

int OpenHost(const char* path, int flags, FileHandle* handle) {
  if (open_count == OpenFileSlots) return EMFILE;
  int fd, tries = 0;
  do fd = open(path, flags | O_WRONLY | O_NOCTTY | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR && ++tries < InterruptedTries);
  if (fd < 0) return errno;
  open_files[open_count++] = OpenFile{fd, 0};
  *handle = fd;
  return 0;
}

// What an existing entry of the name allows: a regular file that is not read-only.
int CutFile(const OpenFile& file) {
  int result, tries = 0;
  do result = ftruncate(file.handle, file.at);
  while (result != 0 && errno == EINTR && ++tries < InterruptedTries);
  return result == 0 ? 0 : DosErrorOf(errno);
}

int Writable(const HostPath& file) {
  if (!file.exists || !S_ISREG(file.st.st_mode)) return ErrorPathFileAccess;
  return (DosAttributes(file.path, file.st) & DosReadOnly) != 0 ? ErrorPathFileAccess : 0;
}

// A file that cannot take a new entry is "Too many files". One the system reports missing while
// it is created is "File not found" when an entry of its name stands there (a link that leads
// nowhere, made since the lookup); otherwise its folder is what is missing (removed, or the
// working folder removed before the start): "Path not found".
int CreateError(int err, const char* path) {
  if (err == ENOSPC || err == EDQUOT) return ErrorTooManyFiles;
  struct stat st;
  if (err == ENOENT) return lstat(path, &st) == 0 ? ErrorFileNotFound : ErrorPathNotFound;
  return DosErrorOf(err);
}

}  // namespace

char CurrentDrive() { return 'C'; }

bool DriveExists(char drive) {
  const char* base = DriveBase(drive);
  struct stat st;
  if (base == nullptr) return false;
  return std::strcmp(base, ".") == 0 || (stat(base, &st) == 0 && S_ISDIR(st.st_mode));
}

int CurrentDirectory(char drive, char* out, size_t capacity) {
  return DriveCurrentDirectory(drive, out, capacity) ? 0 : ErrorDeviceUnavailable;
}

// The program looks its scripts up by their own names; a wildcard stands only in a directory
// (from DROMIKA), where DOS's search finds nothing.
int FindOrdinaryFile(const char* path) {
  if (HasWildcard(path, std::strlen(path))) return FileAbsent;
  HostPath found;
  ResolveDosPath(path, &found);
  if (found.error != 0) return SearchResult(found.error);
  return found.exists ? OrdinaryFile(found.path, found.st) : FileAbsent;
}

int OpenForWrite(const char* path, FileHandle* handle) {
  HostPath file;
  ResolveDosPath(path, &file);
  if (file.error != 0) return file.error;
  if (!file.exists) return FileAbsent;
  int refused = Writable(file);
  if (refused != 0) return refused;
  int err = OpenHost(file.path, 0, handle);
  return err == 0 ? 0 : DosErrorOf(err);
}

namespace {

// Whether the folder of `path` (a host path whose last name is a DOS spelling) holds another
// entry of that DOS name than the one so spelt.
bool TwinBeside(const char* path) {
  const char* slash = std::strrchr(path, '/');
  char dir[PATH_MAX];
  size_t length = slash != nullptr ? static_cast<size_t>(slash - path) + 1 : 0;
  std::memcpy(dir, path, length);
  std::strcpy(dir + length, length == 0 ? "." : "");
  const char* name = slash != nullptr ? slash + 1 : path;
  DIR* listing = OpenHostDirectory(dir);
  if (listing == nullptr) return false;
  bool twin = false;
  while (const struct dirent* entry = NextDosEntry(listing))
    twin = twin || (IsDosNameOf(entry->d_name, name) && std::strcmp(entry->d_name, name) != 0);
  closedir(listing);
  return twin;
}

int TakeAndCut(const HostPath& file, FileHandle* handle) {
  int refused = Writable(file);
  if (refused != 0) return refused;
  int err = OpenHost(file.path, O_CREAT | O_TRUNC, handle);
  return err == 0 ? 0 : CreateError(err, file.path);
}

}  // namespace

// As DOS's create: a file of the name, in any case, is taken and cut; otherwise the DOS name is
// made, and only made (O_EXCL). A file of the name that another program makes after the lookup
// is taken in its place, so that no two files of one DOS name are left: one so spelt fails the
// create, one in another case is found beside the new file, which goes again; the name is then
// looked up once more.
int CreateForWrite(const char* path, FileHandle* handle) {
  for (int look = 0;; ++look) {
    HostPath file;
    ResolveDosPath(path, &file);
    if (file.error != 0) return file.error;
    if (file.named) return TakeAndCut(file, handle);
    int err = OpenHost(file.path, O_CREAT | O_EXCL, handle);
    if (err == EEXIST && look == 0) continue;
    if (err != 0) return CreateError(err, file.path);
    if (look > 0 || !TwinBeside(file.path)) return 0;
    CloseFile(*handle);
    unlink(file.path);
  }
}

// As DOS's write: one write, and bytes that it did not store (a full disk, the file-size limit, a
// drive that takes part of what it is handed) show in `written`; the caller reports them as
// "Disk full".
int WriteToFile(FileHandle handle, const char* bytes, size_t count, size_t* written) {
  *written = 0;
  OpenFile* file = Find(handle);
  if (file == nullptr) return DosErrorOf(EBADF);
  if (count == 0) return CutFile(*file);
  ssize_t n;
  int tries = 0;
  do n = write(handle, bytes, count);
  while (n < 0 && errno == EINTR && ++tries < InterruptedTries);
  if (n >= 0) {
    *written = static_cast<size_t>(n);
    file->at += n;
    return 0;
  }
  int error = DosErrorOf(errno);
  return error == ErrorDiskFull ? 0 : error;
}

int CloseFile(FileHandle handle) {
  OpenFile* file = Find(handle);
  if (file != nullptr) *file = open_files[--open_count];
  if (close(handle) == 0 || errno == EINTR) return 0;
  return DosErrorOf(errno);
}

void CloseAllFiles() {
  for (int i = 0; i < open_count; ++i) close(open_files[i].handle);
  open_count = 0;
}
