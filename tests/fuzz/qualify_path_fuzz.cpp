// Path qualification against a plain model of the path rules, at any room in the string space.
// Input: the current drive's byte, a room byte, the current directory, a NUL, the script path.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fatal_report.h"
#include "fuzz_check.h"
#include "qualify_path.h"

namespace {

struct Qualified {
  bool accepted;
  std::string path;
};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsRefused(char c) {
  return static_cast<unsigned char>(c) < 32 || std::strchr("\"+,:;<=>[]|", c) != nullptr;
}

// One 8.3 name from a component that is neither empty, ".", ".." nor dot-led.
bool FormName(const std::string& component, std::string* name) {
  for (char c : component)
    if (IsRefused(c)) return false;
  size_t dot = component.find('.');
  std::string base = component.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : component.substr(dot + 1);
  // A ninth character of the name part starts the extension behind an added dot.
  if (base.size() > 8) {
    ext = base.substr(8) + (dot == std::string::npos ? "" : "." + ext);
    base.resize(8);
  }
  if (ext.find('.') != std::string::npos) return false;
  *name = ext.empty() ? base : base + "." + ext.substr(0, 3);
  return true;
}

Qualified Model(char drive, const std::string& current_dir, const std::string& rest) {
  // Two separators first name a network share or a device, no folder of the drive.
  if (rest.size() >= 2 && IsSeparator(rest[0]) && IsSeparator(rest[1])) return Qualified{false, ""};
  std::string whole = !rest.empty() && IsSeparator(rest[0]) ? rest : current_dir + "\\" + rest;
  for (char& c : whole)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  std::vector<std::string> names;
  size_t start = 0;
  for (size_t i = 0; i <= whole.size(); ++i) {
    if (i < whole.size() && !IsSeparator(whole[i])) continue;
    std::string component = whole.substr(start, i - start), name;
    start = i + 1;
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (names.empty()) return Qualified{false, ""};
      names.pop_back();
    } else if (component[0] == '.' || !FormName(component, &name)) {
      return Qualified{false, ""};
    } else {
      names.push_back(name);
    }
  }
  std::string path = std::string(1, drive) + ":\\";
  for (size_t i = 0; i < names.size(); ++i) path += (i > 0 ? "\\" : "") + names[i];
  if (path.size() > QualifiedPathMax) return Qualified{false, ""};
  return Qualified{true, path};
}

// The properties that hold for any accepted path, whatever the model says.
void CheckShape(const std::string& path, char drive) {
  FUZZ_CHECK(path.size() >= 3 && path.size() <= QualifiedPathMax);
  FUZZ_CHECK(path[0] == drive && path[1] == ':' && path[2] == '\\');
  FUZZ_CHECK(path.find("\\.\\") == std::string::npos && path.find("\\\\") == std::string::npos);
  FUZZ_CHECK(path.find('/') == std::string::npos && path.find(':', 2) == std::string::npos);
  for (char c : path) FUZZ_CHECK(!(c >= 'a' && c <= 'z'));
  FUZZ_CHECK(path.size() == 3 || path.back() != '\\');
}

int Form(char drive, Text current_dir, Text rest, size_t room, std::string* path) {
  // The exact room on the heap, so that a write past it is caught.
  std::vector<char> out(room);
  size_t length = 0;
  int error = FormQualifiedPath(drive, current_dir, rest, out.data(), room, &length);
  if (error != 0) return error;
  FUZZ_CHECK(length + 1 <= room && out[length] == 0);
  *path = std::string(out.data(), length);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  char current = static_cast<char>('A' + data[0] % 26);
  size_t room = data[1];
  std::string input(reinterpret_cast<const char*>(data + 2), size - 2);
  size_t nul = input.find('\0');
  if (nul == std::string::npos || nul > QualifiedPathMax - 1) return 0;
  std::string current_dir = input.substr(0, nul), full_path = input.substr(nul + 1);

  DriveChoice choice = ChooseDrive(Text{full_path.data(), full_path.size()}, current);
  bool named = full_path.size() >= 2 && full_path[1] == ':';
  char named_drive = named && full_path[0] >= 'a' && full_path[0] <= 'z'
                         ? static_cast<char>(full_path[0] - 'a' + 'A')
                         : full_path[0];
  FUZZ_CHECK(choice.drive == (named ? named_drive : current));
  FUZZ_CHECK(choice.rest.data == full_path.data() + (named ? 2 : 0));
  FUZZ_CHECK(choice.rest.length == full_path.size() - (named ? 2 : 0));
  // Only drive letters get past the drive test of the real rule.
  if (choice.drive < 'A' || choice.drive > 'Z') return 0;

  std::string rest(choice.rest.data, choice.rest.length);
  Qualified expected = Model(choice.drive, current_dir, rest);
  Text dir{current_dir.data(), current_dir.size()};
  std::string path;
  // Room enough for any intermediate form: the only refusal is "Bad file name".
  int error = Form(choice.drive, dir, choice.rest, 4 * input.size() + 16, &path);
  FUZZ_CHECK(error == (expected.accepted ? 0 : ErrorBadFileName));
  if (error == 0) {
    FUZZ_CHECK(path == expected.path);
    CheckShape(path, choice.drive);
    // A qualified path qualifies to itself.
    std::string again;
    FUZZ_CHECK(Form(path[0], Text{"", 0}, Text{path.data() + 2, path.size() - 2},
                    QualifiedPathMax + 1, &again) == 0);
    FUZZ_CHECK(again == path);
  }
  // Little room gives the same answer or "Out of string space", and never writes past it.
  std::string tight;
  int tight_error = Form(choice.drive, dir, choice.rest, room, &tight);
  FUZZ_CHECK(tight_error == error || tight_error == ErrorOutOfStringSpace);
  if (tight_error == 0) FUZZ_CHECK(tight == path);
  return 0;
}
