// DOS paths looked up in real host directories without regard to case.
#include "dos_paths.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dos_names.h"
#include "platform/error_numbers.h"
#include "scratch_tree_test.h"

namespace {

// Needs no initial values: error, named and exists are set on every way out. The path has a
// meaning only when error is 0, and st only when exists is true.
HostPath Resolve(const std::string& dos_path) {
  HostPath found;
  ResolveDosPath(dos_path.c_str(), &found);
  return found;
}

HostPath ResolveDir(const std::string& dos_path) {
  HostPath found;
  ResolveDosDirectory(dos_path.c_str(), &found);
  return found;
}

// The names in a host directory that DOS can see.
std::vector<std::string> DosEntries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* listing = OpenHostDirectory(dir.c_str());
  EXPECT_NE(listing, nullptr) << dir;
  // EXPECT_NE does not leave the function, so a listing that failed to open must be kept from
  // NextDosEntry and closedir here.
  while (const struct dirent* entry = listing ? NextDosEntry(listing) : nullptr)
    names.push_back(entry->d_name);
  if (listing) closedir(listing);
  return names;
}

class HostPaths : public ScratchTree {
 protected:
  // Lookups on C: start from the working directory, which is root_.
  std::string Absolute(const HostPath& found) {
    std::string path = found.path;
    if (path.empty() || path[0] == '/') return path;
    // The root itself resolves to ".", and joining that to root_ would give a string ending in
    // "/." that equals no expected path.
    return path == "." ? root_.string() : (root_ / path).string();
  }
};

TEST_F(HostPaths, NamesAreFoundWithoutRegardToCase) {
  std::string script = File("Doors/Rungames.Bat");
  HostPath found = Resolve("C:\\DOORS\\RUNGAMES.BAT");
  EXPECT_EQ(found.error, 0);
  EXPECT_TRUE(found.exists);
  EXPECT_EQ(Absolute(found), script);
  HostPath small = Resolve("c:\\doors\\rungames.bat");
  EXPECT_TRUE(small.exists);
  EXPECT_EQ(Absolute(small), script);
}

TEST_F(HostPaths, AMissingLastNameIsGivenItsDosSpelling) {
  Dir("doors");
  HostPath missing = Resolve("C:\\DOORS\\extr1.bat");
  EXPECT_EQ(missing.error, 0);
  EXPECT_FALSE(missing.exists);
  // The directory keeps its host spelling because an entry was found for it; the last name has no
  // entry, so its DOS spelling is appended.
  EXPECT_EQ(Absolute(missing), (root_ / "doors" / "EXTR1.BAT").string());
}

TEST_F(HostPaths, AMissingDirectoryIsPathNotFound) {
  File("doors/RUNGAMES.BAT");
  // In turn: no such directory, a file in a directory's place, and a missing directory inside one
  // that exists.
  for (const char* path :
       {"C:\\GAMES\\RUNGAMES.BAT", "C:\\DOORS\\RUNGAMES.BAT\\X.BAT", "C:\\DOORS\\SUB\\X.BAT"}) {
    HostPath result = Resolve(path);
    EXPECT_EQ(result.error, ErrorPathNotFound) << path;
    EXPECT_FALSE(result.exists) << path;
  }
}

TEST_F(HostPaths, NamesThatAreNot83AreInvisible) {
  Dir("longdirectory");
  File("verylongname.bat");
  File("two.dots.bat");
  // The first eight letters and the next three of "longdirectory": a long host name is not cut
  // down to a DOS one.
  EXPECT_EQ(Resolve("C:\\LONGDIRE.CTO\\X.BAT").error, ErrorPathNotFound);
  EXPECT_EQ(Resolve("C:\\LONGDIRECTORY\\X.BAT").error, ErrorPathNotFound);
  EXPECT_FALSE(Resolve("C:\\VERYLONG.BAT").exists);
  EXPECT_FALSE(Resolve("C:\\VERYLONGNAME.BAT").exists);
  EXPECT_EQ(DosEntries(root_.string()), std::vector<std::string>{});
}

TEST_F(HostPaths, TheExactSpellingIsPreferredThenTheFirstInOrder) {
  File("games/marker");
  File("GAMES/marker");
  File("Doors/marker");
  File("doors/marker");
  EXPECT_EQ(Absolute(Resolve("C:\\GAMES\\X.BAT")), (root_ / "GAMES" / "X.BAT").string());
  // Neither twin is spelt DOORS, so byte order decides: "D" is 0x44 and "d" is 0x64, which puts
  // "Doors" first.
  EXPECT_EQ(Absolute(Resolve("C:\\DOORS\\X.BAT")), (root_ / "Doors" / "X.BAT").string());
}

TEST_F(HostPaths, AScanReadsAWholeLargeDirectory) {
  // Far more entries than one read of the directory returns: the name is found wherever it lies.
  for (int i = 0; i < 3000; ++i) File("doors/an entry with a long host name " + std::to_string(i));
  std::string script = File("doors/zz.bat");
  HostPath found = Resolve("C:\\DOORS\\ZZ.BAT");
  EXPECT_TRUE(found.exists);
  EXPECT_EQ(Absolute(found), script);
  HostPath missing = Resolve("C:\\DOORS\\ZY.BAT");
  EXPECT_FALSE(missing.exists);
  // A link that leads nowhere would also have exists false, but named true; here no entry bears
  // the name at all.
  EXPECT_TRUE(!missing.named);
}

TEST_F(HostPaths, DirectoryNamesSkipFilesOfTheSameName) {
  File("DOORS", "a file");
  File("doors/RUNGAMES.BAT");
  // The file DOORS has the exact spelling, so stat finds it first, but it is no directory. The
  // scan that follows takes directories only, passes over the file and settles on "doors".
  HostPath found = Resolve("C:\\DOORS\\RUNGAMES.BAT");
  EXPECT_TRUE(found.exists);
  EXPECT_EQ(Absolute(found), (root_ / "doors" / "RUNGAMES.BAT").string());
}

TEST_F(HostPaths, DotsAndSlashesInThePath) {
  std::string script = File("doors/RUNGAMES.BAT");
  // GAMES does not exist, yet the first path resolves: ".." removes the name from the text before
  // the host is asked. The last path has no drive and falls to C:.
  for (const char* path :
       {"C:\\GAMES\\..\\DOORS\\RUNGAMES.BAT", "C:\\.\\DOORS\\RUNGAMES.BAT", "C:/DOORS/RUNGAMES.BAT",
        "C:\\DOORS.\\RUNGAMES.BAT", "\\DOORS\\RUNGAMES.BAT"}) {
    HostPath result = Resolve(path);
    EXPECT_TRUE(result.exists) << path;
    EXPECT_EQ(Absolute(result), script) << path;
  }
}

TEST_F(HostPaths, TheRootAndDirectoriesResolve) {
  Dir("doors");
  // No names are left to look up, so ResolveDosPath hands the path to ResolveDosDirectory.
  EXPECT_EQ(Absolute(Resolve("C:\\")), root_.string());
  // The closing backslash leaves an empty last name, which is dropped.
  EXPECT_EQ(Absolute(ResolveDir("C:\\DOORS\\")), (root_ / "doors").string());
  EXPECT_EQ(Absolute(ResolveDir("C:\\")), root_.string());
  EXPECT_EQ(ResolveDir("C:\\NONE\\").error, ErrorPathNotFound);
}

TEST_F(HostPaths, ADriveWithoutAMappingIsUnavailable) {
  // The drive is refused before any of its directories is looked up.
  EXPECT_EQ(Resolve("Q:\\DOORS\\RUNGAMES.BAT").error, ErrorDeviceUnavailable);
  EXPECT_EQ(ResolveDir("Q:\\").error, ErrorDeviceUnavailable);
}

TEST_F(HostPaths, MappedDriveD) {
  std::string script = File("emulator/drive_d/doors/rungames.bat");
  setenv("DOSDRIVE_D", (root_ / "emulator" / "drive_d").c_str(), 1);
  HostPath found = Resolve("D:\\DOORS\\RUNGAMES.BAT");
  EXPECT_TRUE(found.exists);
  // The base of D: is an absolute path, so Absolute returns the result as it stands.
  EXPECT_EQ(Absolute(found), script);
  // Mapping D: leaves C: at root_, which has no "doors" of its own.
  EXPECT_EQ(Resolve("C:\\DOORS\\RUNGAMES.BAT").error, ErrorPathNotFound);
}

TEST_F(HostPaths, AnUnreadableDirectoryIsRefused) {
  Dir("locked");
  chmod((root_ / "locked").c_str(), 0);
  // Mode 0 does not keep root from reading a directory, so the lookup runs as an ordinary user.
  // The walk still finds "locked" through its parent; opening it for the scan of X.BAT then fails
  // with an error other than absence, hence not ErrorPathNotFound.
  int error = AsOrdinaryUser([] { return Resolve("C:\\LOCKED\\X.BAT").error; });
  EXPECT_EQ(error, ErrorPathFileAccess);
}

}  // namespace
