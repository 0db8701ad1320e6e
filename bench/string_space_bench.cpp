// The least string space in which a whole run of updater gets through, found by halving: each
// try is a run of the real core and Linux platform in a child process, in a fresh directory.
// With ANSWER_LENGTH the eight scripts exist and every question gets a line of that many y's.
#include <fcntl.h>
#include <sys/wait.h>

#include "bench_runs.h"
#include "door_scripts.h"
#include "environment.h"
#include "game_directory.h"
#include "platform/console.h"
#include "platform/process.h"
#include "script_writer.h"

namespace {

constexpr size_t MostSpace = 65536;

// The host directory below C: of a game directory "C:\A\B\", made in the run directory.
void MakeGameDirectory(const std::string& game_directory, bool with_scripts) {
  std::string host;
  for (size_t i = 3; i < game_directory.size(); ++i) {
    if (game_directory[i] != '\\') {
      host += game_directory[i];
      continue;
    }
    if (mkdir(host.c_str(), 0777) != 0) std::exit(2);
    host += '/';
  }
  for (const char* name : ScriptNames)
    if (with_scripts) close(open((host + name).c_str(), O_WRONLY | O_CREAT, 0666));
}

// Standard input from the answers (or nothing), standard output to nowhere.
void RedirectFrom(const std::string& answers) {
  int in = open(answers.empty() ? "/dev/null" : "answers", O_RDWR | O_CREAT | O_TRUNC, 0666);
  int out = open("/dev/null", O_WRONLY);
  if (in < 0 || out < 0 || write(in, answers.data(), answers.size()) < 0 ||
      lseek(in, 0, SEEK_SET) != 0 || dup2(in, 0) != 0 || dup2(out, 1) != 1)
    std::exit(2);
}

// The run of updater's main after its pause, in a string space of `size` bytes.
[[noreturn]] void RunIn(size_t size, const char* game_directory, const std::string& answers) {
  static char bytes[MostSpace];
  RedirectFrom(answers);
  setenv("DROMIKA", game_directory, 1);
  ConsoleStart();
  TextSpace space{bytes, size, 0};
  Text value = EnvironmentValue(space, "DROMIKA");
  ScriptTable table = BuildScriptTable(space, DeriveGameDirectory(value));
  WriteScripts(space, table);
  EndProcess(0);
}

bool GetsThrough(size_t size, const std::string& base, int index, const char* game_directory,
                 int answer_length) {
  std::string answers;
  for (int i = 0; answer_length > 0 && i < 8; ++i)
    answers += std::string(answer_length, 'y') + '\r';
  pid_t child = fork();
  if (child == 0) {
    std::string run = base + "/" + std::to_string(index);
    if (mkdir(run.c_str(), 0777) != 0 || chdir(run.c_str()) != 0) std::exit(2);
    MakeGameDirectory(game_directory, answer_length > 0);
    RunIn(size, game_directory, answers);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || access(argv[1], W_OK) != 0 || std::strncmp(argv[2], "C:\\", 3) != 0) {
    std::fprintf(stderr, "usage: %s DIRECTORY 'C:\\GAME\\DIRECTORY\\' [ANSWER_LENGTH]\n", argv[0]);
    return 2;
  }
  std::string base = argv[1];
  int answer_length = argc == 4 ? std::atoi(argv[3]) : 0;
  int tries = 0;
  if (!GetsThrough(MostSpace, base, tries++, argv[2], answer_length)) {
    std::fprintf(stderr, "%s: no run gets through, even in %zu bytes\n", argv[0], MostSpace);
    return 1;
  }
  size_t fails = 0, works = MostSpace;
  while (works - fails > 1) {
    size_t middle = fails + (works - fails) / 2;
    (GetsThrough(middle, base, tries++, argv[2], answer_length) ? works : fails) = middle;
  }
  std::printf("%zu\n", works);
  return 0;
}
