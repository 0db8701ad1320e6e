// The floor of updater's work: the eight files created in an empty DOORS directory, or (existing)
// replaced there, with fixed bytes (read beforehand from a directory that holds them), by open,
// write and close alone. Prints microseconds per run.
#include <fcntl.h>

#include <array>
#include <fstream>
#include <sstream>

#include "bench_runs.h"

namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) {
    std::perror(path.c_str());
    std::exit(2);
  }
  return bytes.str();
}

void WriteWhole(const char* path, const std::string& bytes) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      close(fd) != 0) {
    std::perror(path);
    std::exit(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string base;
  bool existing;
  int runs = RunsFrom(argc, argv, 4, "RUNS DIRECTORY REFERENCE_DIRECTORY", &base, &existing);
  std::array<std::string, ScriptNameCount> bytes, paths;
  for (size_t i = 0; i < ScriptNameCount; ++i) {
    bytes[i] = ReadWhole(std::string(argv[3]) + "/" + ScriptNames[i]);
    paths[i] = std::string("DOORS/") + ScriptNames[i];
  }
  double spent = 0;
  for (int i = 0; i < runs; ++i) {
    EnterRunDirectory(base, i);
    double start = NowMicroseconds();
    for (size_t f = 0; f < ScriptNameCount; ++f) WriteWhole(paths[f].c_str(), bytes[f]);
    spent += NowMicroseconds() - start;
  }
  PrintPerRun(spent, runs);
  return 0;
}
