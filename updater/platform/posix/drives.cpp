// Drive letters mapped to host directories, as DOSBox's mount does.
#include "drives.h"

#include <sys/stat.h>

#include <cstdlib>

#include "dos_names.h"

namespace {

std::string RealDirectory(const char* path) {
  char* real = realpath(path, nullptr);
  if (real == nullptr) return "";
  std::string result(real);
  free(real);
  struct stat st;
  if (stat(result.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
  return result;
}

// Read once, when first needed: the program never changes its working directory.
const std::string& WorkingDirectory() {
  static const std::string working_directory = RealDirectory(".");
  return working_directory;
}

}  // namespace

std::string DriveRoot(char drive) {
  if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
  if (drive < 'A' || drive > 'Z') return "";
  std::string variable = std::string("DOSDRIVE_") + drive;
  const char* mapped = getenv(variable.c_str());
  if (mapped != nullptr && mapped[0] != 0) return RealDirectory(mapped);
  return drive == 'C' ? RealDirectory(".") : "";
}

bool DriveCurrentDirectory(char drive, std::string* out) {
  out->clear();
  if (DriveBase(drive) == ".") return true;  // the working directory is C:'s root
  std::string root = DriveRoot(drive);
  if (root.empty()) return false;
  if (drive != 'C' && drive != 'c') return true;
  const std::string& cwd = WorkingDirectory();
  std::string prefix = root == "/" ? root : root + "/";
  if (cwd.compare(0, prefix.size(), prefix) != 0) return true;
  std::string below = cwd.substr(prefix.size()) + "/";
  for (size_t from = 0, slash; (slash = below.find('/', from)) != std::string::npos;
       from = slash + 1) {
    std::string name = below.substr(from, slash - from);
    if (!IsDosName(name)) return false;
    *out += (out->empty() ? "" : "\\") + DosSpelling(name);
  }
  return true;
}

std::string DriveBase(char drive) {
  if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
  if (drive < 'A' || drive > 'Z') return "";
  std::string variable = std::string("DOSDRIVE_") + drive;
  const char* mapped = getenv(variable.c_str());
  if (mapped != nullptr && mapped[0] != 0) return mapped;
  return drive == 'C' ? "." : "";
}
