// What the benchmark programs share: a clock, and one empty run directory after another.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The eight scripts, in the order in which they are written.
const char* const ScriptNames[] = {"RUNGAMES.BAT", "EXTR1.BAT", "EXTRF.BAT", "EXTRG.BAT",
                                    "EXTRH.BAT",    "EXTRX.BAT", "EXTRY.BAT", "EXTRZ.BAT"};
constexpr size_t ScriptNameCount = sizeof ScriptNames / sizeof ScriptNames[0];

// Microseconds per run, or 0 for no run; on standard error, since updater's console has standard
// output.
inline void PrintPerRun(double spent, int runs) {
  std::fprintf(stderr, "%.2f\n", runs > 0 ? spent / runs : 0);
}

inline double NowMicroseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

inline std::string RunDirectory(const std::string& base, int index) {
  return base + "/" + std::to_string(index);
}

// Makes <base>/<index>/DOORS for every run, and one when there is no run, so that a count of
// system calls with no run holds the same preparation; with `existing` the eight scripts are
// there already, with other bytes.
inline void PrepareRuns(const std::string& base, int runs, bool existing) {
  for (int i = 0; i < runs || i == 0; ++i) {
    std::string doors = RunDirectory(base, i) + "/DOORS";
    bool made = mkdir(RunDirectory(base, i).c_str(), 0777) == 0 && mkdir(doors.c_str(), 0777) == 0;
    for (size_t f = 0; made && existing && f < ScriptNameCount; ++f) {
      int fd = open((doors + "/" + ScriptNames[f]).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      made = fd >= 0 && write(fd, "OLD\r\n", 5) == 5 && close(fd) == 0;
    }
    if (!made) {
      std::perror(doors.c_str());
      std::exit(2);
    }
  }
}

// Enters <base>/<index>, the drive C: of that run.
inline void EnterRunDirectory(const std::string& base, int index) {
  if (chdir(RunDirectory(base, index).c_str()) != 0) {
    std::perror(base.c_str());
    std::exit(2);
  }
}

// The run count, the (absolute) directory that receives the runs, the other `wanted` arguments,
// and an optional last word "existing": the scripts are there before each run.
inline int RunsFrom(int argc, char** argv, int wanted, const char* usage, std::string* base,
                    bool* existing) {
  *existing = argc == wanted + 1 && std::strcmp(argv[wanted], "existing") == 0;
  bool given = (argc == wanted || *existing) && argv[1][0] >= '0' && argv[1][0] <= '9';
  char* real = given ? realpath(argv[2], nullptr) : nullptr;
  if (real == nullptr) {
    std::fprintf(stderr, "usage: %s %s [existing]\n", argv[0], usage);
    std::exit(2);
  }
  *base = real;
  std::free(real);
  int runs = std::atoi(argv[1]);
  PrepareRuns(*base, runs, *existing);
  return runs;
}
