// DOS drives on real host directories, and the current directory of C:.
#include "drives.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "scratch_tree_test.h"

namespace {

// An empty string stands for failure. It cannot be mistaken for a root, since a real host path
// begins with a slash.
std::string Root(char drive) {
  char out[PATH_MAX];
  return DriveRoot(drive, out) ? out : "";
}

// `out` is read only on success, because a refused call leaves it unwritten.
bool CurrentDir(char drive, std::string* dir) {
  char out[PATH_MAX];
  bool known = DriveCurrentDirectory(drive, out, sizeof out);
  *dir = known ? out : "";
  return known;
}

class HostDrives : public ScratchTree {
 protected:
  // C:'s current directory ("none" when there is none) with the working directory `cwd`.
  std::string CurrentOfC(const std::string& cwd) {
    // The working directory is read once in a process, so a new `cwd` needs a process that has not
    // read it yet.
    return InChildAt(cwd, [] {
      std::string dir;
      return CurrentDir('C', &dir) ? dir : std::string("none");
    });
  }
};

TEST_F(HostDrives, DriveCIsTheWorkingDirectoryByDefault) {
  EXPECT_EQ(Root('C'), root_.string());
  EXPECT_EQ(Root('c'), root_.string());
  std::string dir = "unset";
  EXPECT_TRUE(CurrentDir('C', &dir));
  EXPECT_EQ(dir, "");
}

TEST_F(HostDrives, OtherLettersAreDrivesOnlyWhenMapped) {
  std::string games = Dir("games");
  setenv("DOSDRIVE_D", games.c_str(), 1);
  setenv("DOSDRIVE_A", "games", 1);  // relative to the working directory
  setenv("DOSDRIVE_E", (root_ / "missing").c_str(), 1);
  setenv("DOSDRIVE_F", File("plain.txt").c_str(), 1);
  // An empty value counts as no mapping, so G: has no base at all.
  setenv("DOSDRIVE_G", "", 1);
  EXPECT_EQ(Root('D'), games);
  EXPECT_EQ(Root('d'), games);
  EXPECT_EQ(Root('A'), games);
  EXPECT_EQ(Root('E'), "") << "a mapping to nothing is no drive";
  EXPECT_EQ(Root('F'), "") << "a mapping to a file is no drive";
  EXPECT_EQ(Root('G'), "");
  EXPECT_EQ(Root('B'), "");
  EXPECT_EQ(Root('Z'), "");
  EXPECT_EQ(Root('1'), "");
  std::string dir = "unset";
  // A mapped drive other than C: answers "" without a look at the working directory.
  EXPECT_TRUE(CurrentDir('D', &dir));
  EXPECT_EQ(dir, "");
  EXPECT_FALSE(CurrentDir('Q', &dir));
}

TEST_F(HostDrives, CurrentDirectoryIsTheWorkingDirectoryBelowDriveC) {
  setenv("DOSDRIVE_C", root_.c_str(), 1);
  EXPECT_EQ(CurrentOfC(Dir("bbs/Node1")), "BBS\\NODE1");
  EXPECT_EQ(Root('C'), root_.string());
}

TEST_F(HostDrives, CurrentDirectoryOutsideDriveCIsItsRoot) {
  setenv("DOSDRIVE_C", Dir("drive_c").c_str(), 1);
  EXPECT_EQ(CurrentOfC(Dir("elsewhere")), "");
  // The root's whole length matches here, but the next character is "_" and not "/", so the path
  // counts as outside.
  EXPECT_EQ(CurrentOfC(Dir("drive_c_sibling")), "")
      << "a name that only begins like the root is not inside it";
}

TEST_F(HostDrives, CurrentDirectoryThroughALongNameCannotBeRead) {
  setenv("DOSDRIVE_C", root_.c_str(), 1);
  // The first name below the root has no DOS form, and the whole answer is refused rather than cut
  // short.
  EXPECT_EQ(CurrentOfC(Dir("long directory name/doors")), "none");
}

}  // namespace
