// The DOS file services on the platform's drives. Paths given here are qualified: "C:\DIR\NAME.EXT".
// Results are 0 for success or an error number of error_numbers.h.
#pragma once
#include <cstddef>

using FileHandle = int;

char CurrentDrive();
bool DriveExists(char drive);
// The drive's current directory without drive or leading backslash: "" at the root, "BBS\NODE1".
int CurrentDirectory(char drive, char* out, size_t capacity);

// Directory search for ordinary and read-only files only (no hidden, system, directory or label).
// FileFound, FileAbsent for any refusal of the search, or the error number of a drive failure.
constexpr int FileFound = 0;
constexpr int FileAbsent = -1;
int FindOrdinaryFile(const char* path);

// Opens an existing file for writing; FileAbsent when there is no such file.
int OpenForWrite(const char* path, FileHandle* handle);
// Creates the file empty with ordinary attributes and opens it for writing.
int CreateForWrite(const char* path, FileHandle* handle);
// Writes at the file position; a count of 0 cuts the file there.
int WriteToFile(FileHandle handle, const char* bytes, size_t count, size_t* written);
int CloseFile(FileHandle handle);
// Closes whatever the program still holds open, ignoring failures.
void CloseAllFiles();
