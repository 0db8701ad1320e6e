// CONPROBE: a test tool for the Wine tests, run in the same console as the program under test.
//   CONPROBE SET    sets code pages 850, a yellow on blue text colour and a half-height cursor,
//                   all unlike what UPDATER uses, so that putting them back shows
//   CONPROBE STATE  writes the console's input mode, code pages, text colour and cursor as one
//                   line (standard output may be a file: the console is opened by name)
//   CONPROBE AROUND <file> <command>
//                   SET, then the state into <file>, then the command in this console, then the
//                   state again; ends with the command's exit code. It lives through Ctrl-C,
//                   which Wine sends to every process of the console.
//   CONPROBE KEYS <keys> <command>
//                   writes key events into this console's input as a keyboard would, then runs
//                   the command in this console, which finds them waiting; ends with its exit
//                   code. <keys> is one word of blank-separated keys: a character, "home" (the
//                   grey one), "enter", "alt:NNN" (Alt held while the keypad digits NNN go down
//                   and up, Num Lock on, the character on Alt's release, as Windows sends them)
//                   and "altnolock:NNN" (the same with Num Lock off: the keypad's cursor keys).
//   CONPROBE SILENT <command>
//                   runs the command in this console with standard input a pipe that stays
//                   open and sends nothing; ends with its exit code. It lives through Ctrl-C.
//   CONPROBE ROWS <file> <command>
//                   runs the command in this console, then writes the rows of the console's
//                   window into <file> as the console holds them, one line each without their
//                   trailing blanks: what the command wrote, whatever a terminal showed of it.
//                   Ends with the command's exit code. It lives through Ctrl-C.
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

// The command in this console, to its end: its exit code. Its standard input is `input` when
// one is given.
int Run(char* command, HANDLE input = nullptr) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (input != nullptr) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  }
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process))
    return 251;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 252;
  GetExitCodeProcess(process.hProcess, &code);
  return static_cast<int>(code);
}

int Around(const char* file, char* command) {
  SetConsoleCtrlHandler(LiveOn, TRUE);
  FILE* out = std::fopen(file, "w");
  if (out == nullptr) return 250;
  Set();
  State(out);
  std::fflush(out);
  int code = Run(command);
  State(out);
  std::fclose(out);
  return code;
}

// A Windows pipe that stays open and sends nothing, as the command's standard input. (A Linux
// pipe would not do: Wine's PeekNamedPipe refuses one.)
int Silent(char* command) {
  SetConsoleCtrlHandler(LiveOn, TRUE);
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE read_end, write_end;
  if (!CreatePipe(&read_end, &write_end, &inherited, 0)) return 248;
  SetHandleInformation(write_end, HANDLE_FLAG_INHERIT, 0);
  int code = Run(command, read_end);
  CloseHandle(write_end);
  return code;
}

int Rows(const char* file, char* command) {
  SetConsoleCtrlHandler(LiveOn, TRUE);
  int code = Run(command);
  FILE* out = std::fopen(file, "w");
  if (out == nullptr) return 250;
  HANDLE output = Open("CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(output, &info);
  for (SHORT y = info.srWindow.Top; y <= info.srWindow.Bottom; ++y) {
    char row[512];
    DWORD width = static_cast<DWORD>(info.srWindow.Right - info.srWindow.Left + 1), got = 0;
    if (width > sizeof row) width = sizeof row;
    ReadConsoleOutputCharacterA(output, row, width, COORD{info.srWindow.Left, y}, &got);
    while (got > 0 && row[got - 1] == ' ') --got;
    std::fprintf(out, "%.*s\n", static_cast<int>(got), row);
  }
  std::fclose(out);
  return code;
}

}  // namespace

// The events gathered for KEYS.
struct Typed {
  INPUT_RECORD records[1024];
  DWORD count;
};

void AddEvent(Typed& typed, bool down, WORD vk, WORD scan, wchar_t c, DWORD state) {
  if (typed.count == sizeof typed.records / sizeof typed.records[0]) return;
  INPUT_RECORD& record = typed.records[typed.count++];
  record = INPUT_RECORD{};
  record.EventType = KEY_EVENT;
  KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  key.bKeyDown = down;
  key.wRepeatCount = 1;
  key.wVirtualKeyCode = vk;
  key.wVirtualScanCode = scan;
  key.uChar.UnicodeChar = c;
  key.dwControlKeyState = state;
}

void AddKey(Typed& typed, WORD vk, WORD scan, wchar_t c, DWORD state) {
  AddEvent(typed, true, vk, scan, c, state);
  AddEvent(typed, false, vk, scan, c, state);
}

// Alt down, each keypad digit down and up with Alt held, then Alt up with the character of the
// code in the OEM code page.
void AddAltKeypad(Typed& typed, const char* digits, bool num_lock) {
  static const WORD scans[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
  static const WORD cursor_keys[10] = {VK_INSERT, VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,
                                       VK_CLEAR,  VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};
  DWORD lock = num_lock ? NUMLOCK_ON : 0, alt = LEFT_ALT_PRESSED | lock;
  AddEvent(typed, true, VK_MENU, 0x38, 0, alt);
  int code = 0;
  for (const char* d = digits; *d >= '0' && *d <= '9'; ++d) {
    int n = *d - '0';
    AddKey(typed, num_lock ? VK_NUMPAD0 + n : cursor_keys[n], scans[n], 0, alt);
    code = code * 10 + n;
  }
  char byte = static_cast<char>(code);
  wchar_t c = 0;
  MultiByteToWideChar(CP_OEMCP, 0, &byte, 1, &c, 1);
  AddEvent(typed, false, VK_MENU, 0x38, c, lock);
}

void AddNamedKey(Typed& typed, const char* key) {
  if (std::strcmp(key, "home") == 0) return AddKey(typed, VK_HOME, 0x47, 0, ENHANCED_KEY);
  if (std::strcmp(key, "enter") == 0) return AddKey(typed, VK_RETURN, 0x1C, '\r', 0);
  if (std::strncmp(key, "alt:", 4) == 0) return AddAltKeypad(typed, key + 4, true);
  if (std::strncmp(key, "altnolock:", 10) == 0) return AddAltKeypad(typed, key + 10, false);
  char c = key[0];
  WORD vk = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : (c >= 'A' && c <= 'Z') ? c : 0;
  AddKey(typed, vk, 0, static_cast<unsigned char>(c), 0);
}

int Keys(const char* keys, char* command) {
  static Typed typed;
  char key[32];
  for (const char* at = keys; *at != 0;) {
    size_t n = 0;
    while (*at != 0 && *at != ' ' && n + 1 < sizeof key) key[n++] = *at++;
    key[n] = 0;
    while (*at == ' ') ++at;
    if (n > 0) AddNamedKey(typed, key);
  }
  DWORD written = 0;
  if (!WriteConsoleInputW(Open("CONIN$"), typed.records, typed.count, &written) ||
      written != typed.count)
    return 249;
  return Run(command);
}

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "SET") == 0) return Set();
  if (argc == 2 && std::strcmp(argv[1], "STATE") == 0) return State(stdout);
  if (argc >= 4 && std::strcmp(argv[1], "AROUND") == 0)
    return Around(argv[2], CommandAfter(GetCommandLineA(), 3));
  if (argc >= 4 && std::strcmp(argv[1], "KEYS") == 0)
    return Keys(argv[2], CommandAfter(GetCommandLineA(), 3));
  if (argc >= 3 && std::strcmp(argv[1], "SILENT") == 0)
    return Silent(CommandAfter(GetCommandLineA(), 2));
  if (argc >= 4 && std::strcmp(argv[1], "ROWS") == 0)
    return Rows(argv[2], CommandAfter(GetCommandLineA(), 3));
  std::fputs("usage: CONPROBE SET | STATE | AROUND <file> <command> | KEYS <keys> <command> | "
             "SILENT <command> | ROWS <file> <command>\n", stderr);
  return 2;
}
