// The DOS file services on Windows's own drives: the qualified path goes to the Win32 calls as it
// is, since they take 8.3 names and ignore case.
#include <windows.h>

#include "platform/error_numbers.h"
#include "file_errors.h"
#include "oem_text.h"
#include "platform/shared/dos_spelling.h"
#include "platform/files.h"

namespace {

// Only one script file is open at a time; a few places leave room for a mistake to show.
constexpr int OpenMax = 4;
HANDLE open_files[OpenMax];

int Failure(FileStep step) { return Win32FileError(GetLastError(), step); }

// Hidden and system files, directories and devices are not ordinary files.
bool IsOrdinary(const WIN32_FIND_DATAA& data) {
  const DWORD others = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY |
                       FILE_ATTRIBUTE_DEVICE;
  return (data.dwFileAttributes & others) == 0;
}

int Opened(HANDLE file, FileStep step, FileHandle* handle) {
  if (file == INVALID_HANDLE_VALUE) return Failure(step);
  for (int slot = 0; slot < OpenMax; ++slot) {
    if (open_files[slot] != nullptr) continue;
    open_files[slot] = file;
    *handle = slot;
    return 0;
  }
  CloseHandle(file);
  return ErrorTooManyFiles;
}

HANDLE HandleOf(FileHandle handle) {
  return handle >= 0 && handle < OpenMax ? open_files[handle] : nullptr;
}

// Other programs may read and write the file meanwhile, as in the DOS compatibility mode.
HANDLE OpenFile(const char* path, DWORD disposition) {
  return CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A path from Windows in the OEM code page, as DROMIKA: "Bad file name" for a letter that the
// code page lacks, where the ANSI calls would give a look-alike that names another folder.
int OemPath(const wchar_t* path, char* out, int capacity) {
  bool lacking = false;
  if (ToOem(path, -1, out, capacity, &lacking) == 0) return ErrorDeviceUnavailable;
  return lacking ? ErrorBadFileName : 0;
}

// The drive's current directory, "X:\...", as DOS would show it: long names by their short
// names where the volume keeps them. A letter that the code page lacks in the long name is
// refused even where a short name stands in for it, as it is in DROMIKA: one folder is never
// named one way and refused the other.
int DrivePath(char drive, char* out, int capacity) {
  const wchar_t here[4] = {static_cast<wchar_t>(drive), L':', L'.', 0};
  wchar_t full[MAX_PATH], short_path[MAX_PATH];
  DWORD length = GetFullPathNameW(here, MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH) return ErrorDeviceUnavailable;
  int error = OemPath(full, out, capacity);
  DWORD short_length = GetShortPathNameW(full, short_path, MAX_PATH);
  if (error == 0 && short_length > 0 && short_length < MAX_PATH)
    error = OemPath(short_path, out, capacity);
  if (error != 0) return error;
  return Capital(out[0]) == drive && out[1] == ':' && out[2] == '\\' ? 0 : ErrorDeviceUnavailable;
}

}  // namespace

// Started from a folder without a drive letter (a network path), the program works from C:.
char CurrentDrive() {
  wchar_t path[MAX_PATH];
  DWORD length = GetCurrentDirectoryW(MAX_PATH, path);
  if (length < 2 || length >= MAX_PATH || path[1] != L':' || path[0] > L'z') return 'C';
  return Capital(static_cast<char>(path[0]));
}

bool DriveExists(char drive) {
  if (drive < 'A' || drive > 'Z') return false;
  return (GetLogicalDrives() >> (drive - 'A') & 1) != 0;
}

int CurrentDirectory(char drive, char* out, size_t capacity) {
  char path[MAX_PATH * 3];  // three bytes a unit in UTF-8
  int error = DrivePath(drive, path, sizeof path);
  if (error != 0) return error;
  size_t n = 0;
  for (const char* from = path + 3; *from != 0; ++from, ++n) {
    if (n + 1 >= capacity) return ErrorDeviceUnavailable;
    out[n] = *from;
  }
  if (n > 0 && out[n - 1] == '\\') --n;
  out[n] = 0;
  return 0;
}

int FindOrdinaryFile(const char* path) {
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(path, &data);
  if (search == INVALID_HANDLE_VALUE) return Failure(StepFind);
  int found = FileAbsent;
  do {
    if (IsOrdinary(data)) found = FileFound;
  } while (found == FileAbsent && FindNextFileA(search, &data) != 0);
  FindClose(search);
  return found;
}

// The read-only attribute refuses the open as DOS refuses it, also where the host would let an
// administrator (or Wine's root) write such a file.
int OpenForWrite(const char* path, FileHandle* handle) {
  DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
    return Win32FileError(ERROR_ACCESS_DENIED, StepOpen);
  return Opened(OpenFile(path, OPEN_EXISTING), StepOpen, handle);
}

int CreateForWrite(const char* path, FileHandle* handle) {
  return Opened(OpenFile(path, CREATE_ALWAYS), StepCreate, handle);
}

// A count of 0 cuts the file at its position, as a DOS write of zero bytes does.
int WriteToFile(FileHandle handle, const char* bytes, size_t count, size_t* written) {
  *written = 0;
  HANDLE file = HandleOf(handle);
  if (count == 0) return SetEndOfFile(file) != 0 ? 0 : Failure(StepWrite);
  while (count > 0) {
    DWORD piece = count > 0x10000 ? 0x10000 : static_cast<DWORD>(count), done = 0;
    if (WriteFile(file, bytes + *written, piece, &done, nullptr) == 0) return Failure(StepWrite);
    *written += done;
    count -= done;
    if (done < piece) return 0;
  }
  return 0;
}

int CloseFile(FileHandle handle) {
  HANDLE file = HandleOf(handle);
  if (file == nullptr) return ErrorDeviceIo;
  open_files[handle] = nullptr;
  return CloseHandle(file) != 0 ? 0 : Failure(StepClose);
}

void CloseAllFiles() {
  for (int slot = 0; slot < OpenMax; ++slot)
    if (open_files[slot] != nullptr) CloseFile(slot);
}
