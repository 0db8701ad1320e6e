// The DOS file services on host files: the search for ordinary files, open, create, write, close.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "fatal_report.h"
#include "attributes.h"
#include "dos_names.h"
#include "drives.h"
#include "host_errors.h"
#include "platform/files.h"

namespace {

// A file holds nothing past the position where it is written when the program created it, or
// cut it there, and has only written since: a cut there then changes nothing.
struct OpenFile {
  FileHandle handle;
  off_t at;
  bool ends_at;
};
std::vector<OpenFile> open_files;

// The path that the last search found vacant: no entry of any case bears its name. The writer
// asks nothing between such a search and the writing of its file, so the open and the create
// that follow take the name as still vacant; the next search, or any other path, forgets it.
struct Vacancy {
  std::string dos_path;
  std::string host_path;
};
Vacancy vacancy;

bool IsVacant(const char* dos_path) {
  return !vacancy.dos_path.empty() && vacancy.dos_path == dos_path;
}

OpenFile* Find(FileHandle handle) {
  for (OpenFile& file : open_files)
    if (file.handle == handle) return &file;
  return nullptr;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// A refusal of the search is no failure; only the drive's own failures are.
int SearchResult(int error) { return IsDriveFailure(error) ? error : FileAbsent; }

// A name in the 11-character form of a directory entry, name and extension padded with blanks;
// a '*' fills the rest of its part with '?', as find-first reads a pattern.
std::string EntryForm(const std::string& name) {
  std::string form(11, ' ');
  size_t dot = name.find('.');
  const std::string parts[2] = {name.substr(0, dot),
                                dot == std::string::npos ? "" : name.substr(dot + 1)};
  const size_t widths[2] = {8, 3};
  for (size_t p = 0, at = 0; p < 2; at += widths[p], ++p) {
    for (size_t i = 0; i < parts[p].size() && i < widths[p]; ++i) {
      if (parts[p][i] == '*') {
        form.replace(at + i, widths[p] - i, widths[p] - i, '?');
        break;
      }
      form[at + i] = parts[p][i];
    }
  }
  return form;
}

bool FormMatches(const std::string& pattern, const std::string& entry) {
  for (size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != entry[i]) return false;
  return true;
}

// Whether the search for ordinary files sees the host entry: a regular file, not hidden or system.
int OrdinaryFile(const std::string& path, const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return FileAbsent;
  return (DosAttributes(path, st) & (DosHidden | DosSystem)) != 0 ? FileAbsent : FileFound;
}

int OrdinaryFile(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return SearchResult(DosErrorOf(errno));
  return OrdinaryFile(path, st);
}

int FindByPattern(const std::string& dir, const std::string& pattern) {
  std::vector<std::string> names;
  int err = ListDosNames(dir, &names);
  if (err != 0) return SearchResult(DosErrorOf(err));
  std::string form = EntryForm(DosSpelling(pattern));
  for (const std::string& name : names) {
    if (!FormMatches(form, EntryForm(DosSpelling(name)))) continue;
    int found = OrdinaryFile(dir + "/" + name);
    if (found != FileAbsent) return found;
  }
  return FileAbsent;
}

// A write past the file-size limit must come back short rather than end the process; settled
// once, as the program starts.
const bool file_size_signal_ignored = signal(SIGXFSZ, SIG_IGN) != SIG_ERR;

int OpenHost(const std::string& path, int flags, FileHandle* handle) {
  int fd;
  do fd = open(path.c_str(), flags | O_WRONLY | O_NOCTTY | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  open_files.push_back(OpenFile{fd, 0, (flags & O_CREAT) != 0});
  *handle = fd;
  return 0;
}

// A file that cannot take a new entry is "Too many files"; one the system reports missing while
// it is created is "File not found".
int CreateError(int err) {
  if (err == ENOSPC || err == EDQUOT) return ErrorTooManyFiles;
  if (err == ENOENT) return ErrorFileNotFound;
  return DosErrorOf(err);
}

int CutFile(OpenFile& file) {
  if (file.ends_at) return 0;
  int result;
  do result = ftruncate(file.handle, file.at);
  while (result != 0 && errno == EINTR);
  if (result != 0) return DosErrorOf(errno);
  file.ends_at = true;
  return 0;
}

}  // namespace

char CurrentDrive() { return 'C'; }

bool DriveExists(char drive) {
  std::string base = DriveBase(drive);
  struct stat st;
  return base == "." || (!base.empty() && stat(base.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

int CurrentDirectory(char drive, char* out, size_t capacity) {
  std::string dir;
  if (!DriveCurrentDirectory(drive, &dir) || dir.size() >= capacity) return ErrorDeviceUnavailable;
  std::memcpy(out, dir.c_str(), dir.size() + 1);
  return 0;
}

int FindOrdinaryFile(const char* path) {
  vacancy = Vacancy{};
  std::string dos(path);
  size_t split = dos.find_last_of("\\/");
  split = split != std::string::npos ? split + 1 : (dos.size() >= 2 && dos[1] == ':') ? 2 : 0;
  std::string dir_part = dos.substr(0, split), name = dos.substr(split);
  if (HasWildcard(dir_part)) return FileAbsent;
  if (HasWildcard(name)) {
    HostPath dir = ResolveDosDirectory(dir_part);
    return dir.error != 0 ? SearchResult(dir.error) : FindByPattern(dir.path, name);
  }
  HostPath file = ResolveDosPath(path);
  if (file.error != 0) return SearchResult(file.error);
  if (file.vacant) vacancy = Vacancy{dos, file.path};
  return file.exists ? OrdinaryFile(file.path, file.st) : FileAbsent;
}

int OpenForWrite(const char* path, FileHandle* handle) {
  if (IsVacant(path)) return FileAbsent;
  vacancy = Vacancy{};
  HostPath file = ResolveDosPath(path);
  if (file.error != 0) return file.error;
  if (!file.exists) return FileAbsent;
  if (!S_ISREG(file.st.st_mode)) return ErrorPathFileAccess;
  if ((DosAttributes(file.path, file.st) & DosReadOnly) != 0) return ErrorPathFileAccess;
  int err = OpenHost(file.path, 0, handle);
  return err == 0 ? 0 : DosErrorOf(err);
}

int CreateForWrite(const char* path, FileHandle* handle) {
  std::string host = vacancy.host_path;
  if (!IsVacant(path)) {
    HostPath file = ResolveDosPath(path);
    if (file.error != 0) return file.error;
    host = file.path;
  }
  vacancy = Vacancy{};
  int err = OpenHost(host, O_CREAT | O_EXCL, handle);
  return err == 0 ? 0 : CreateError(err);
}

// Bytes that did not fit (a full disk, the file-size limit) show in `written`; the caller
// reports them as "Disk full".
int WriteToFile(FileHandle handle, const char* bytes, size_t count, size_t* written) {
  *written = 0;
  OpenFile* file = Find(handle);
  if (file == nullptr) return DosErrorOf(EBADF);
  if (count == 0) return CutFile(*file);
  while (*written < count) {
    ssize_t n = write(handle, bytes + *written, count - *written);
    if (n > 0) *written += static_cast<size_t>(n);
    if (n > 0) file->at += n;
    if (n > 0 || (n < 0 && errno == EINTR)) continue;
    int error = DosErrorOf(n == 0 ? ENOSPC : errno);
    return error == ErrorDiskFull ? 0 : error;
  }
  return 0;
}

int CloseFile(FileHandle handle) {
  open_files.erase(std::remove_if(open_files.begin(), open_files.end(),
                                  [handle](const OpenFile& f) { return f.handle == handle; }),
                   open_files.end());
  if (close(handle) == 0 || errno == EINTR) return 0;
  return DosErrorOf(errno);
}

void CloseAllFiles() {
  for (const OpenFile& file : open_files) close(file.handle);
  open_files.clear();
  vacancy = Vacancy{};
}
