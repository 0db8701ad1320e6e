// The DOS error codes of each file step and the report numbers they give.
#include "dos_errors.h"

#include <gtest/gtest.h>

#include "platform/error_numbers.h"
#include "platform/files.h"

namespace {

struct Case {
  const char* id;
  int dos_error;
  FileStep step;
  int number;
};

const Case Cases[] = {
    // The search: "no such file" for every refusal but the device errors.
    {"find-no-file", 2, StepFind, FileAbsent},
    {"find-no-path", 3, StepFind, FileAbsent},
    {"find-no-more", 18, StepFind, FileAbsent},
    {"find-access", 5, StepFind, FileAbsent},
    {"find-unknown", 1, StepFind, FileAbsent},
    {"find-drive", 15, StepFind, ErrorDeviceUnavailable},
    {"find-not-ready", 21, StepFind, ErrorDiskNotReady},
    {"find-read-fault", 30, StepFind, ErrorDeviceIo},
    {"find-media", 26, StepFind, ErrorDiskMedia},
    // Opening an existing file.
    {"open-no-file", 2, StepOpen, FileAbsent},
    {"open-no-path", 3, StepOpen, ErrorPathNotFound},
    {"open-handles", 4, StepOpen, ErrorTooManyFiles},
    {"open-access", 5, StepOpen, ErrorPathFileAccess},
    {"open-mode", 12, StepOpen, ErrorPathFileAccess},
    {"open-sharing", 32, StepOpen, ErrorPermissionDenied},
    {"open-lock", 33, StepOpen, ErrorPermissionDenied},
    {"open-other", 1, StepOpen, ErrorTooManyFiles},
    // Creating.
    {"create-no-file", 2, StepCreate, ErrorFileNotFound},
    {"create-no-path", 3, StepCreate, ErrorPathNotFound},
    {"create-handles", 4, StepCreate, ErrorTooManyFiles},
    {"create-access", 5, StepCreate, ErrorPathFileAccess},
    {"create-no-entry", 82, StepCreate, ErrorTooManyFiles},
    {"create-write-protect", 19, StepCreate, ErrorPermissionDenied},
    {"create-other", 80, StepCreate, ErrorTooManyFiles},
    // Writing and closing.
    {"write-access", 5, StepWrite, ErrorPathFileAccess},
    {"write-handle", 6, StepWrite, ErrorDeviceIo},
    {"write-protect", 19, StepWrite, ErrorPermissionDenied},
    {"write-unit", 20, StepWrite, ErrorDeviceUnavailable},
    {"write-not-ready", 21, StepWrite, ErrorDiskNotReady},
    {"write-command", 22, StepWrite, ErrorDeviceIo},
    {"find-command", 22, StepFind, ErrorDeviceIo},
    {"write-crc", 23, StepWrite, ErrorDeviceIo},
    {"write-seek", 25, StepWrite, ErrorDeviceIo},
    {"write-media", 26, StepWrite, ErrorDiskMedia},
    {"write-sector", 27, StepWrite, ErrorDeviceIo},
    {"write-fault", 29, StepWrite, ErrorDeviceFault},
    {"write-read-fault", 30, StepWrite, ErrorDeviceIo},
    {"write-general", 31, StepWrite, ErrorDeviceIo},
    {"write-failed-critical", 83, StepWrite, ErrorDeviceIo},
    {"write-other", 1, StepWrite, ErrorDeviceIo},
    {"close-handle", 6, StepClose, ErrorDeviceIo},
    {"close-fault", 29, StepClose, ErrorDeviceFault},
    {"close-no-file", 2, StepClose, ErrorDeviceIo},
};

TEST(DosErrors, EachCodeGivesItsNumber) {
  for (const Case& c : Cases) EXPECT_EQ(FileErrorNumber(c.dos_error, c.step), c.number) << c.id;
}

// A critical error answered "fail" arrives as 19 plus its number: 0 write-protect ... 0Ch general.
TEST(DosErrors, CriticalErrorsCountFromTheirBase) {
  const int expected[] = {ErrorPermissionDenied,  ErrorDeviceUnavailable, ErrorDiskNotReady,
                          ErrorDeviceIo,          ErrorDeviceIo,          ErrorDeviceIo,
                          ErrorDeviceIo,          ErrorDiskMedia,         ErrorDeviceIo,
                          ErrorDeviceIo,          ErrorDeviceFault,       ErrorDeviceIo,
                          ErrorDeviceIo};
  for (int code = 0; code < 13; ++code)
    EXPECT_EQ(FileErrorNumber(CriticalErrorBase + code, StepWrite), expected[code]) << code;
}

}  // namespace
