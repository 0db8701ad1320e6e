// The DOS file services: the search, open, create, write and close on DOS handles.
#include <cstdint>

#include "start.h"
#include "vectors.h"
#include "platform/error_numbers.h"
#include "dos_call.h"
#include "dos_errors.h"
#include "platform/files.h"

namespace {

// Only one script file is open at a time; a few places leave room for a mistake to show.
constexpr int OpenMax = 4;
FileHandle open_files[OpenMax];
int open_count;

// The search writes its result here rather than over the command tail at PSP:80h.
uint8_t search_area[43];

// The critical error that the handler answered during the last file call, or -1.
int last_critical = -1;

// The reason of the call that just failed with `ax`: its critical error, else the extended
// error (DOS 3 and later), else AX itself.
int LastDosError(uint16_t ax) {
  if (last_critical >= 0) return CriticalErrorBase + last_critical;
  if (DosVersion < 0x0300) return ax;
  DosRegs regs = NearRegs();
  regs.eax = 0x5900;
  CallInterrupt(0x21, regs);
  return Ax(regs);
}

int FailureOf(const DosRegs& regs, FileStep step) {
  return FileErrorNumber(LastDosError(Ax(regs)), step);
}

// A critical error left over from an earlier call must not be blamed on this one. Before DOS
// 3.10 the handler can only answer "ignore", and DOS then reports success: the call failed all
// the same.
DosRegs FileCall(uint16_t ax, const void* data, uint16_t bx = 0, uint16_t cx = 0) {
  TakeCriticalError();
  DosRegs regs = NearRegs();
  regs.eax = ax;
  regs.ebx = bx;
  regs.ecx = cx;
  regs.edx = NearOffset(data);
  CallInterrupt(0x21, regs);
  last_critical = TakeCriticalError();
  if (last_critical >= 0) regs.flags |= CarryFlag;
  return regs;
}

void Remember(FileHandle handle) {
  if (open_count < OpenMax) open_files[open_count++] = handle;
}

void Forget(FileHandle handle) {
  for (int i = 0; i < open_count; ++i)
    if (open_files[i] == handle) open_files[i] = open_files[--open_count];
}

int Opened(const DosRegs& regs, FileStep step, FileHandle* handle) {
  if (Failed(regs)) return FailureOf(regs, step);
  *handle = Ax(regs);
  Remember(*handle);
  return 0;
}

}  // namespace

char CurrentDrive() { return static_cast<char>('A' + static_cast<uint8_t>(DosCall(0x1900).eax)); }

// Parsing "X:" into a file control block says 0FFh in AL for a letter that names no drive,
// without touching the drive's medium.
bool DriveExists(char drive) {
  const char name[3] = {drive, ':', 0};
  uint8_t control_block[37];
  DosRegs regs = NearRegs();
  regs.eax = 0x2900;
  regs.esi = NearOffset(name);
  regs.edi = NearOffset(control_block);
  CallInterrupt(0x21, regs);
  return static_cast<uint8_t>(regs.eax) != 0xFF;
}

int CurrentDirectory(char drive, char* out, size_t capacity) {
  char path[64];
  DosRegs regs = NearRegs();
  regs.eax = 0x4700;
  regs.edx = static_cast<uint8_t>(drive - 'A' + 1);
  regs.esi = NearOffset(path);
  CallInterrupt(0x21, regs);
  if (Failed(regs)) return ErrorDeviceUnavailable;
  size_t n = 0;
  for (; n < sizeof path && path[n] != 0; ++n) {
    if (n + 1 >= capacity) return ErrorDeviceUnavailable;
    out[n] = path[n];
  }
  out[n] = 0;
  return 0;
}

// The found entry's attribute byte (offset 15h) has the last word: a search for ordinary files
// can be handed a hidden or system file (docs/dos-engines.md).
int FindOrdinaryFile(const char* path) {
  constexpr uint8_t NotOrdinary = 0x02 | 0x04 | 0x08 | 0x10;  // hidden, system, label, directory
  FileCall(0x1A00, search_area);
  DosRegs regs = FileCall(0x4E00, path, 0, 0);
  if (Failed(regs)) return FailureOf(regs, StepFind);
  return (search_area[0x15] & NotOrdinary) != 0 ? FileAbsent : FileFound;
}

int OpenForWrite(const char* path, FileHandle* handle) {
  return Opened(FileCall(0x3D01, path), StepOpen, handle);
}

int CreateForWrite(const char* path, FileHandle* handle) {
  return Opened(FileCall(0x3C00, path, 0, 0), StepCreate, handle);
}

int WriteToFile(FileHandle handle, const char* bytes, size_t count, size_t* written) {
  *written = 0;
  do {
    uint16_t piece = count > 0xFFF0 ? 0xFFF0 : static_cast<uint16_t>(count);
    DosRegs regs = FileCall(0x4000, bytes + *written, static_cast<uint16_t>(handle), piece);
    if (Failed(regs)) return FailureOf(regs, StepWrite);
    *written += Ax(regs);
    count -= piece;
    if (Ax(regs) < piece) return 0;
  } while (count > 0);
  return 0;
}

int CloseFile(FileHandle handle) {
  Forget(handle);
  DosRegs regs = FileCall(0x3E00, nullptr, static_cast<uint16_t>(handle));
  return Failed(regs) ? FailureOf(regs, StepClose) : 0;
}

void CloseAllFiles() {
  while (open_count > 0) CloseFile(open_files[open_count - 1]);
}
