// The whole run of updater without its pause: compose the eight scripts and write them into an
// empty C:\DOORS\, or (existing) into one that holds them, each replaced after a question whose
// answer comes from standard input; the real core and the real Linux platform. Prints
// microseconds per run.
#include "bench_runs.h"
#include "door_scripts.h"
#include "environment.h"
#include "game_directory.h"
#include "platform/console.h"
#include "platform/process.h"
#include "script_writer.h"

int main(int argc, char** argv) {
  std::string base;
  bool existing;
  int runs = RunsFrom(argc, argv, 3, "RUNS DIRECTORY", &base, &existing);
  ConsoleStart();
  TextSpace space = ProcessTextSpace();
  double spent = 0;
  for (int i = 0; i < runs; ++i) {
    EnterRunDirectory(base, i);
    double start = NowMicroseconds();
    size_t mark = MarkSpace(space);
    Text game_directory = DeriveGameDirectory(TextOf("C:\\DOORS\\"));
    ScriptTable table = BuildScriptTable(space, game_directory);
    WriteScripts(space, table);
    ReleaseSpace(space, mark);
    spent += NowMicroseconds() - start;
  }
  PrintPerRun(spent, runs);
  return 0;
}
