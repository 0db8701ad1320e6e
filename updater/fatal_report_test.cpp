// The report line's text for known and unknown error numbers.
#include "fatal_report.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Line(int error, unsigned block, unsigned offset) {
  // Larger than the 80 bytes FormatReportLine asks for. The string takes the returned length, so
  // the line needs no terminator.
  char out[96];
  return std::string(out, FormatReportLine(error, block, offset, out));
}

TEST(FatalReport, LineNamesMessageModuleAndAddress) {
  // Block and offset are expected as four upper-case hex digits, zero-filled on the left: 0xF0
  // reads 00F0. The two blanks after UPDATER belong to the line.
  EXPECT_EQ(Line(76, 0x1A2B, 0x00F0), "Path not found in module UPDATER  at address 1A2B:00F0");
  EXPECT_EQ(Line(62, 0, 0xFFFF), "Input past end of file in module UPDATER  at address 0000:FFFF");
  // 99 has no message of its own, so the general text takes its place and the address still
  // follows.
  EXPECT_EQ(Line(99, 0x10, 0x2), "Unprintable error in module UPDATER  at address 0010:0002");
}

TEST(FatalReport, EveryReachableMessage) {
  const struct {
    int error;
    const char* message;
  } rows[] = {{5, "Illegal function call"},
              {7, "Out of memory"},
              {14, "Out of string space"},
              {25, "Device fault"},
              {53, "File not found"},
              {57, "Device I/O error"},
              {61, "Disk full"},
              {62, "Input past end of file"},
              {64, "Bad file name"},
              {67, "Too many files"},
              {68, "Device unavailable"},
              {70, "Permission denied"},
              {71, "Disk not ready"},
              {72, "Disk-media error"},
              {75, "Path/File access error"},
              {76, "Path not found"},
              {0, "Unprintable error"},
              {255, "Unprintable error"}};
  // Compares the characters, not the pointers; the number appended names the row that failed.
  for (const auto& r : rows) EXPECT_STREQ(ErrorMessage(r.error), r.message) << r.error;
}

}  // namespace
