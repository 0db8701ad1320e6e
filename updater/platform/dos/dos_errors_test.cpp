// The DOS error codes of each file step and the report numbers they give. The codes are named and
// numbered as DOS's own list of extended error codes gives them (int 21h AH=59h), and the critical
// errors as the list of int 24h's error codes does; where a fault suite raises the code for real,
// the case says which.
#include "dos_errors.h"

#include <gtest/gtest.h>

#include "platform/error_numbers.h"
#include "platform/files.h"

namespace {

// DOS's extended error codes.
enum DosError {
  InvalidFunction = 0x01,
  FileNotFound = 0x02,
  PathNotFound = 0x03,
  TooManyOpenFiles = 0x04,
  AccessDenied = 0x05,
  InvalidHandle = 0x06,
  InvalidAccessCode = 0x0C,
  InvalidDrive = 0x0F,
  NoMoreFiles = 0x12,
  WriteProtected = 0x13,
  UnknownUnit = 0x14,
  DriveNotReady = 0x15,
  UnknownCommand = 0x16,
  CrcError = 0x17,
  BadRequestLength = 0x18,
  SeekError = 0x19,
  UnknownMedia = 0x1A,
  SectorNotFound = 0x1B,
  OutOfPaper = 0x1C,
  WriteFault = 0x1D,
  ReadFault = 0x1E,
  GeneralFailure = 0x1F,
  SharingViolation = 0x20,
  LockViolation = 0x21,
  InvalidDiskChange = 0x22,
  FileExists = 0x50,
  CannotMakeEntry = 0x52,
  FailOnInt24 = 0x53,
};

// int 24h's error codes (DI's low byte).
enum CriticalError {
  CriticalWriteProtect = 0x00,
  CriticalUnknownUnit = 0x01,
  CriticalNotReady = 0x02,
  CriticalUnknownCommand = 0x03,
  CriticalCrc = 0x04,
  CriticalBadRequestLength = 0x05,
  CriticalSeek = 0x06,
  CriticalUnknownMedia = 0x07,
  CriticalSectorNotFound = 0x08,
  CriticalOutOfPaper = 0x09,
  CriticalWriteFault = 0x0A,
  CriticalReadFault = 0x0B,
  CriticalGeneralFailure = 0x0C,
  CriticalSharingViolation = 0x0D,
  CriticalLockViolation = 0x0E,
};

struct Case {
  const char* id;
  int dos_error;
  FileStep step;
  int number;
};

const Case Cases[] = {
    // The search: "no such file" for every refusal but the device errors. No more files and no
    // such file: each run that writes a new script (the scenario table).
    {"find-no-file", FileNotFound, StepFind, FileAbsent},
    {"find-no-path", PathNotFound, StepFind, FileAbsent},
    {"find-no-more", NoMoreFiles, StepFind, FileAbsent},
    {"find-access", AccessDenied, StepFind, FileAbsent},
    {"find-unknown", InvalidFunction, StepFind, FileAbsent},
    {"find-drive", InvalidDrive, StepFind, ErrorDeviceUnavailable},
    {"find-not-ready", DriveNotReady, StepFind, ErrorDiskNotReady},
    {"find-read-fault", ReadFault, StepFind, ErrorDeviceIo},
    {"find-media", UnknownMedia, StepFind, ErrorDiskMedia},
    {"find-command", UnknownCommand, StepFind, ErrorDeviceIo},
    // Opening an existing file. No such file: each run that writes a new script; access denied:
    // the read-only script on FreeDOS and MS-DOS 4.00 (test_updater_fat_image ReadOnlyScript).
    {"open-no-file", FileNotFound, StepOpen, FileAbsent},
    {"open-no-path", PathNotFound, StepOpen, ErrorPathNotFound},
    {"open-handles", TooManyOpenFiles, StepOpen, ErrorTooManyFiles},
    {"open-access", AccessDenied, StepOpen, ErrorPathFileAccess},
    {"open-mode", InvalidAccessCode, StepOpen, ErrorPathFileAccess},
    {"open-sharing", SharingViolation, StepOpen, ErrorPermissionDenied},
    {"open-lock", LockViolation, StepOpen, ErrorPermissionDenied},
    {"open-other", InvalidFunction, StepOpen, ErrorTooManyFiles},
    // Creating. No path: a game directory that does not exist (test_updater_reports "nodir",
    // "longname"); access denied: a directory where the script should be ("dirinway").
    {"create-no-file", FileNotFound, StepCreate, ErrorFileNotFound},
    {"create-no-path", PathNotFound, StepCreate, ErrorPathNotFound},
    {"create-handles", TooManyOpenFiles, StepCreate, ErrorTooManyFiles},
    {"create-access", AccessDenied, StepCreate, ErrorPathFileAccess},
    {"create-no-entry", CannotMakeEntry, StepCreate, ErrorTooManyFiles},
    {"create-write-protect", WriteProtected, StepCreate, ErrorPermissionDenied},
    {"create-other", FileExists, StepCreate, ErrorTooManyFiles},
    // Writing and closing.
    {"write-access", AccessDenied, StepWrite, ErrorPathFileAccess},
    {"write-handle", InvalidHandle, StepWrite, ErrorDeviceIo},
    {"write-protect", WriteProtected, StepWrite, ErrorPermissionDenied},
    {"write-unit", UnknownUnit, StepWrite, ErrorDeviceUnavailable},
    {"write-not-ready", DriveNotReady, StepWrite, ErrorDiskNotReady},
    {"write-command", UnknownCommand, StepWrite, ErrorDeviceIo},
    {"write-crc", CrcError, StepWrite, ErrorDeviceIo},
    {"write-length", BadRequestLength, StepWrite, ErrorDeviceIo},
    {"write-seek", SeekError, StepWrite, ErrorDeviceIo},
    {"write-media", UnknownMedia, StepWrite, ErrorDiskMedia},
    {"write-sector", SectorNotFound, StepWrite, ErrorDeviceIo},
    {"write-paper", OutOfPaper, StepWrite, ErrorDeviceIo},
    {"write-fault", WriteFault, StepWrite, ErrorDeviceFault},
    {"write-read-fault", ReadFault, StepWrite, ErrorDeviceIo},
    {"write-general", GeneralFailure, StepWrite, ErrorDeviceIo},
    {"write-disk-change", InvalidDiskChange, StepWrite, ErrorDeviceIo},
    {"write-failed-critical", FailOnInt24, StepWrite, ErrorDeviceIo},
    {"write-other", InvalidFunction, StepWrite, ErrorDeviceIo},
    {"close-handle", InvalidHandle, StepClose, ErrorDeviceIo},
    {"close-fault", WriteFault, StepClose, ErrorDeviceFault},
    {"close-no-file", FileNotFound, StepClose, ErrorDeviceIo},
};

TEST(DosErrors, EachCodeGivesItsNumber) {
  for (const Case& c : Cases) EXPECT_EQ(FileErrorNumber(c.dos_error, c.step), c.number) << c.id;
}

struct CriticalCase {
  CriticalError critical;
  DosError same;  // the extended error code of the same meaning
  int number;
};

// Real ones: write-protect on a read-only image (test_updater_fat_image WriteProtected), unknown
// command from FAILDISK's failing writes (FailingWrites), general failure from FreeDOS's drive
// without a disk (NoDisk).
const CriticalCase CriticalCases[] = {
    {CriticalWriteProtect, WriteProtected, ErrorPermissionDenied},
    {CriticalUnknownUnit, UnknownUnit, ErrorDeviceUnavailable},
    {CriticalNotReady, DriveNotReady, ErrorDiskNotReady},
    {CriticalUnknownCommand, UnknownCommand, ErrorDeviceIo},
    {CriticalCrc, CrcError, ErrorDeviceIo},
    {CriticalBadRequestLength, BadRequestLength, ErrorDeviceIo},
    {CriticalSeek, SeekError, ErrorDeviceIo},
    {CriticalUnknownMedia, UnknownMedia, ErrorDiskMedia},
    {CriticalSectorNotFound, SectorNotFound, ErrorDeviceIo},
    {CriticalOutOfPaper, OutOfPaper, ErrorDeviceIo},
    {CriticalWriteFault, WriteFault, ErrorDeviceFault},
    {CriticalReadFault, ReadFault, ErrorDeviceIo},
    {CriticalGeneralFailure, GeneralFailure, ErrorDeviceIo},
};

// A critical error answered "fail" arrives as its extended code; each step meets it alike.
TEST(DosErrors, CriticalErrorsCountAsTheirExtendedCodes) {
  for (const CriticalCase& c : CriticalCases) {
    EXPECT_EQ(CriticalErrorBase + c.critical, c.same) << c.critical;
    for (FileStep step : {StepFind, StepOpen, StepCreate, StepWrite, StepClose})
      EXPECT_EQ(FileErrorNumber(CriticalErrorBase + c.critical, step), c.number)
          << c.critical << " at step " << step;
  }
}

// DOS gives the handler a general failure for these and keeps their code in its extended error,
// which the stub asks for: another program holds the script open deny-all or deny-write, or has
// locked its bytes (test_updater_append_share Share, on MS-DOS 4.00's SHARE). Only a file that
// is opened, written or closed meets them.
TEST(DosErrors, SharingAndLockViolationsThroughTheHandlerArePermissionDenied) {
  for (CriticalError critical : {CriticalSharingViolation, CriticalLockViolation}) {
    EXPECT_EQ(CriticalErrorBase + critical,
              critical == CriticalSharingViolation ? SharingViolation : LockViolation);
    for (FileStep step : {StepOpen, StepCreate, StepWrite, StepClose})
      EXPECT_EQ(FileErrorNumber(CriticalErrorBase + critical, step), ErrorPermissionDenied)
          << critical << " at step " << step;
  }
}

}  // namespace
