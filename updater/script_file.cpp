// A script file receives its bytes through a 512-byte buffer; the first write cuts the file.
#include "script_file.h"

#include "fatal_report.h"
#include "platform/shared/dos_spelling.h"
#include "platform/files.h"
#include "qualify_path.h"

namespace {

constexpr size_t BufferSize = 512;

struct FileBuffer {
  FileHandle handle;
  bool cut;
  size_t held;
  char bytes[BufferSize];
};

NOINLINE void Flush(FileBuffer& file) {
  // Inlining is barred so that CALLER, taken here, names the place that asked for the flush in a
  // fatal report.
  const void* where = CALLER;
  size_t written = 0;
  if (!file.cut) {
    file.cut = true;
    int result = WriteToFile(file.handle, file.bytes, 0, &written);
    if (result != 0) RaiseFatalError(result, where);
  }
  size_t count = file.held;
  file.held = 0;
  int result = WriteToFile(file.handle, file.bytes, count, &written);
  if (result != 0) RaiseFatalError(result, where);
  // A write can report success yet store fewer bytes than asked; that is treated as a full disk.
  if (written < count) RaiseFatalError(ErrorDiskFull, where);
}

void AppendBytes(FileBuffer& file, Text bytes) {
  for (size_t i = 0; i < bytes.length; ++i) {
    file.bytes[file.held++] = bytes.data[i];
    if (file.held == BufferSize) Flush(file);
  }
}

}  // namespace

void WriteScriptFile(TextSpace& space, Text full_path, Text file_bytes) {
  size_t mark = MarkSpace(space);
  Text path = QualifyPath(space, full_path);
  if (HasWildcard(path.data, path.length)) Require(ErrorBadFileName);
  FileBuffer file;
  file.cut = false;
  file.held = 0;
  int opened = OpenForWrite(path.data, &file.handle);
  if (opened == FileAbsent) opened = CreateForWrite(path.data, &file.handle);
  Require(opened);
  AppendBytes(file, file_bytes);
  if (file.held > 0 || !file.cut) Flush(file);
  Require(CloseFile(file.handle));
  ReleaseSpace(space, mark);
}
