// CONPROBE: a test tool for the Wine tests, run in the same console as the program under test.
//   CONPROBE SET    sets code pages 850, a yellow on blue text colour and a half-height cursor,
//                   all unlike what UPDATER uses, so that putting them back shows
//   CONPROBE STATE  writes the console's input mode, code pages, text colour and cursor as one
//                   line (standard output may be a file: the console is opened by name)
//   CONPROBE AROUND <file> <command>
//                   SET, then the state into <file>, then the command in this console, then the
//                   state again; ends with the command's exit code. It lives through Ctrl-C,
//                   which Wine sends to every process of the console.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

HANDLE Open(const char* name) {
  return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

int Set() {
  HANDLE output = Open("CONOUT$");
  SetConsoleCP(850);
  SetConsoleOutputCP(850);
  SetConsoleTextAttribute(output, FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY |
                                      BACKGROUND_BLUE);
  CONSOLE_CURSOR_INFO cursor{50, TRUE};
  SetConsoleCursorInfo(output, &cursor);
  return 0;
}

int State(FILE* out) {
  HANDLE input = Open("CONIN$"), output = Open("CONOUT$");
  DWORD mode = 0;
  GetConsoleMode(input, &mode);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(output, &info);
  CONSOLE_CURSOR_INFO cursor{};
  GetConsoleCursorInfo(output, &cursor);
  std::fprintf(out, "input mode %lx, code pages %u %u, colour %x, cursor %lu %d\n", mode, GetConsoleCP(),
              GetConsoleOutputCP(), info.wAttributes, cursor.dwSize, cursor.bVisible);
  return 0;
}

// The command: what follows the first three words of this tool's own command line.
char* CommandAfter(char* line, int words) {
  for (int i = 0; i < words; ++i) {
    while (*line == ' ' || *line == '\t') ++line;
    bool quoted = false;
    while (*line != 0 && (quoted || (*line != ' ' && *line != '\t'))) quoted ^= *line++ == '"';
  }
  while (*line == ' ' || *line == '\t') ++line;
  return line;
}

// A handler, not SetConsoleCtrlHandler(nullptr, TRUE), whose ignoring the command would inherit.
BOOL WINAPI LiveOn(DWORD) { return TRUE; }

int Around(const char* file, char* command) {
  SetConsoleCtrlHandler(LiveOn, TRUE);
  FILE* out = std::fopen(file, "w");
  if (out == nullptr) return 250;
  Set();
  State(out);
  std::fflush(out);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process))
    return 251;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 252;
  GetExitCodeProcess(process.hProcess, &code);
  State(out);
  std::fclose(out);
  return static_cast<int>(code);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "SET") == 0) return Set();
  if (argc == 2 && std::strcmp(argv[1], "STATE") == 0) return State(stdout);
  if (argc >= 4 && std::strcmp(argv[1], "AROUND") == 0)
    return Around(argv[2], CommandAfter(GetCommandLineA(), 3));
  std::fputs("usage: CONPROBE SET | CONPROBE STATE | CONPROBE AROUND <file> <command>\n", stderr);
  return 2;
}
