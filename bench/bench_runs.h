// What the benchmark programs share: a clock, and one empty run directory after another.
#pragma once
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The eight scripts, in the order in which they are written.
const char* const kScriptNames[] = {"RUNGAMES.BAT", "EXTR1.BAT", "EXTRF.BAT", "EXTRG.BAT",
                                    "EXTRH.BAT",    "EXTRX.BAT", "EXTRY.BAT", "EXTRZ.BAT"};
constexpr size_t kScriptCount = sizeof kScriptNames / sizeof kScriptNames[0];

// Microseconds per run, or 0 for no run.
inline void PrintPerRun(double spent, int runs) {
  std::printf("%.2f\n", runs > 0 ? spent / runs : 0);
}

inline double NowMicroseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

// Makes <base>/<index>/DOORS and enters <base>/<index>, the drive C: of that run.
inline void EnterRunDirectory(const std::string& base, int index) {
  std::string run = base + "/" + std::to_string(index);
  if (mkdir(run.c_str(), 0777) != 0 || mkdir((run + "/DOORS").c_str(), 0777) != 0 ||
      chdir(run.c_str()) != 0) {
    std::perror(run.c_str());
    std::exit(2);
  }
}

// The run count and the (absolute) directory that receives the runs, from the command line.
inline int RunsFrom(int argc, char** argv, int wanted, const char* usage, std::string* base) {
  bool given = argc == wanted && argv[1][0] >= '0' && argv[1][0] <= '9';
  char* real = given ? realpath(argv[2], nullptr) : nullptr;
  if (real == nullptr) {
    std::fprintf(stderr, "usage: %s %s\n", argv[0], usage);
    std::exit(2);
  }
  *base = real;
  std::free(real);
  return std::atoi(argv[1]);
}
