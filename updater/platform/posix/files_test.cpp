// The DOS file services on real host files: the search, open, create, write, cut and close.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/error_numbers.h"
#include "platform/files.h"
#include "scratch_tree_test.h"

namespace {

class HostFiles : public ScratchTree {
 protected:
  // The table of open files belongs to the process, so a handle that one test leaves open would
  // hold one of its eight slots in the next. Closing comes first, while the scratch tree still
  // stands.
  void TearDown() override {
    CloseAllFiles();
    ScratchTree::TearDown();
  }

  // EXPECT and not ASSERT, since a helper that returns a value cannot use ASSERT. After a failure
  // the handle is -1, and the steps that use it fail in turn.
  FileHandle Open(const char* path) {
    FileHandle handle = -1;
    EXPECT_EQ(OpenForWrite(path, &handle), 0) << path;
    return handle;
  }

  // Every byte must be stored, so a short write fails here. `bytes` must not be empty: a count of
  // zero cuts the file instead.
  void Write(FileHandle handle, const std::string& bytes) {
    size_t written = 0;
    EXPECT_EQ(WriteToFile(handle, bytes.data(), bytes.size(), &written), 0);
    EXPECT_EQ(written, bytes.size());
  }
};

TEST_F(HostFiles, DrivesAndCurrentDirectories) {
  EXPECT_EQ(CurrentDrive(), 'C');
  EXPECT_TRUE(DriveExists('C'));
  EXPECT_FALSE(DriveExists('D'));
  // The mapping is looked up in the environment at every call, so D: appears without a restart.
  setenv("DOSDRIVE_D", Dir("d").c_str(), 1);
  EXPECT_TRUE(DriveExists('D'));
  char dir[65] = "unset";
  EXPECT_EQ(CurrentDirectory('C', dir, sizeof dir), 0);
  EXPECT_STREQ(dir, "");
  EXPECT_EQ(CurrentDirectory('Q', dir, sizeof dir), ErrorDeviceUnavailable);
  setenv("DOSDRIVE_C", root_.c_str(), 1);
  std::string below = InChildAt(Dir("bbs/node1"), [] {
    char dir[65] = "unset";
    int result = CurrentDirectory('C', dir, sizeof dir);
    // "BBS\NODE1" has 9 characters and needs 10 bytes with its end, so a capacity of 9 is refused.
    // The refused call leaves `dir` alone, and the text of the first call can still be reported.
    int short_of_room = CurrentDirectory('C', dir, 9);
    return std::to_string(result) + " " + dir + " " + std::to_string(short_of_room);
  });
  EXPECT_EQ(below, "0 BBS\\NODE1 " + std::to_string(ErrorDeviceUnavailable));
}

// A working directory that was removed: C: mapped elsewhere cannot say where in it the program
// stands, so its current directory cannot be read; C: that is the working directory itself is
// its own root, where lookups fail.
TEST_F(HostFiles, ARemovedWorkingDirectory) {
  // The folder is removed by the child, from inside it, after the child has made it its working
  // directory.
  std::string gone = Dir("c/bbs");
  auto current = [&] {
    char dir[65] = "unset";
    if (rmdir(gone.c_str()) != 0) return std::string("no rmdir");
    return std::to_string(CurrentDirectory('C', dir, sizeof dir)) + " " + dir;
  };
  // C: without a mapping is "." and is answered before the file system is asked, so the removal
  // does not show: the result is 0 and the directory "".
  EXPECT_EQ(InChildAt(gone, current), "0 ");
  // The first child removed the folder, so it is made again for the second.
  Dir("c/bbs");
  setenv("DOSDRIVE_C", Dir("c").c_str(), 1);
  // With C: mapped, the real path of the working directory is needed and cannot be had. "unset"
  // shows that the buffer was not touched.
  EXPECT_EQ(InChildAt(gone, current), std::to_string(ErrorDeviceUnavailable) + " unset");
}

// `result` is FileFound, FileAbsent or the error of a drive that failed.
struct SearchCase {
  const char* id;
  const char* path;
  int result;
};

TEST_F(HostFiles, TheSearchSeesOrdinaryAndReadOnlyFilesOnly) {
  File("doors/rungames.bat");
  chmod(File("doors/EXTR1.BAT").c_str(), 0444);
  // The chain stops at the first attribute that cannot be set, and the later files are then not
  // made. The cases that need them run only when the whole chain succeeded.
  bool xattrs = SetDosAttrib(File("doors/EXTRF.BAT"), "0x2") &&
                SetDosAttrib(File("doors/EXTRG.BAT"), "0x4") &&
                SetDosAttrib(File("doors/EXTRX.BAT"), "0x21");
  Dir("doors/EXTRH.BAT");
  File("doors/extrylongname.bat");
  const SearchCase cases[] = {
      {"plain, other case", "C:\\DOORS\\RUNGAMES.BAT", FileFound},
      {"no write bits", "C:\\DOORS\\EXTR1.BAT", FileFound},
      {"directory", "C:\\DOORS\\EXTRH.BAT", FileAbsent},
      {"missing", "C:\\DOORS\\EXTRZ.BAT", FileAbsent},
      {"long name is invisible", "C:\\DOORS\\EXTRYLON.BAT", FileAbsent},
      {"missing directory", "C:\\GAMES\\RUNGAMES.BAT", FileAbsent},
      {"a file as directory", "C:\\DOORS\\RUNGAMES.BAT\\X.BAT", FileAbsent},
      {"wildcard in a directory", "C:\\DO?RS\\RUNGAMES.BAT", FileAbsent},
      {"star in a directory", "C:\\*\\RUNGAMES.BAT", FileAbsent},
      {"drive without a mapping", "Q:\\DOORS\\RUNGAMES.BAT", ErrorDeviceUnavailable},
  };
  // A missing folder, or a file used as one, is a refusal that the search turns into FileAbsent.
  // Only the drive's own failure keeps its error number. Paths with a wildcard are answered before
  // any lookup.
  for (const SearchCase& c : cases) EXPECT_EQ(FindOrdinaryFile(c.path), c.result) << c.id;
  if (!xattrs) GTEST_SKIP() << "no user extended attributes here";
  const SearchCase marked[] = {
      {"hidden", "C:\\DOORS\\EXTRF.BAT", FileAbsent},
      {"system", "C:\\DOORS\\EXTRG.BAT", FileAbsent},
      {"read-only and archive", "C:\\DOORS\\EXTRX.BAT", FileFound},
  };
  for (const SearchCase& c : marked) EXPECT_EQ(FindOrdinaryFile(c.path), c.result) << c.id;
}

TEST_F(HostFiles, OpeningKeepsTheBytesUntilTheyAreCut) {
  std::string path = File("doors/Rungames.Bat", "old contents");
  FileHandle handle = Open("C:\\DOORS\\RUNGAMES.BAT");
  EXPECT_EQ(Contents(path), "old contents") << "opening does not cut";
  // The write starts at position 0 and covers three bytes, so "old contents" becomes "NEW
  // contents" and the position moves to 3. The write of nothing below then cuts the file at 3,
  // which leaves "NEW".
  Write(handle, "NEW");
  EXPECT_EQ(Contents(path), "NEW contents");
  size_t written = 99;
  EXPECT_EQ(WriteToFile(handle, "", 0, &written), 0);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(Contents(path), "NEW") << "a write of nothing cuts at the file position";
  EXPECT_EQ(CloseFile(handle), 0);
  // The open must use the entry as it is spelt on the host and not make a second one in capitals.
  EXPECT_FALSE(std::filesystem::exists(root_ / "doors" / "RUNGAMES.BAT"));
}

TEST_F(HostFiles, AHiddenFileIsOpenedAndStaysHidden) {
  std::string path = File("doors/RUNGAMES.BAT", "old");
  if (!SetDosAttrib(path, "0x2")) GTEST_SKIP() << "no user extended attributes here";
  FileHandle handle = Open("C:\\DOORS\\RUNGAMES.BAT");
  size_t written = 0;
  // Nothing has been written yet, so the cut is at position 0 and empties the file, as the writer
  // needs before new contents.
  EXPECT_EQ(WriteToFile(handle, "", 0, &written), 0);
  Write(handle, "new");
  EXPECT_EQ(CloseFile(handle), 0);
  EXPECT_EQ(Contents(path), "new");
  EXPECT_EQ(FindOrdinaryFile("C:\\DOORS\\RUNGAMES.BAT"), FileAbsent);
}

// What another program makes between the search and the file step: each case, the open and the
// create that the writer tries in turn, and what the directory holds afterwards.
struct MadeSinceCase {
  const char* id;
  const char* made;  // the host name made after the search, or nullptr
  bool hidden;
};

const MadeSinceCase MadeSince[] = {
    {"nothing made", nullptr, false},
    {"the DOS spelling", "EXTRF.BAT", false},
    {"small letters", "extrf.bat", false},
    {"small letters, hidden", "extrf.bat", true},
};

TEST_F(HostFiles, AFileMadeSinceTheSearchIsTakenAndCutByTheOpenOrTheCreate) {
  for (const MadeSinceCase& c : MadeSince) {
    SCOPED_TRACE(c.id);
    // Each case starts with an empty folder, so that a file from the case before cannot be taken
    // for the one made now.
    std::filesystem::remove_all(root_ / "Doors");
    Dir("Doors");
    EXPECT_EQ(FindOrdinaryFile("C:\\DOORS\\EXTRF.BAT"), FileAbsent);
    if (c.made != nullptr) File(std::string("Doors/") + c.made, "made since the search, longer");
    // Where attributes cannot be set the hidden case is left out, and the others still count.
    if (c.hidden && !SetDosAttrib((root_ / "Doors" / c.made).string(), "0x2")) continue;
    // The open comes first, as in the writer. When nothing was made it finds no file and the
    // create makes one; in the other cases the create meets the file that the open has just
    // written, and must take it again.
    for (bool create : {false, true}) {
      FileHandle handle = -1;
      int result = create ? CreateForWrite("C:\\DOORS\\EXTRF.BAT", &handle)
                          : OpenForWrite("C:\\DOORS\\EXTRF.BAT", &handle);
      if (!create && c.made == nullptr) {
        EXPECT_EQ(result, FileAbsent);
        continue;
      }
      ASSERT_EQ(result, 0) << (create ? "create" : "open");
      size_t written = 0;
      // Only the open needs a cut of its own, since the create empties the file. Without it "new"
      // would replace three bytes and leave the rest of the longer old text behind.
      if (!create) {
        EXPECT_EQ(WriteToFile(handle, "", 0, &written), 0);
      }
      Write(handle, "new");
      EXPECT_EQ(CloseFile(handle), 0);
    }
    std::string name = c.made != nullptr ? c.made : "EXTRF.BAT";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "Doors"))
      names.push_back(entry.path().filename().string());
    // The whole listing is compared, so a second file of the same DOS name in other letters would
    // fail the test.
    EXPECT_EQ(names, std::vector<std::string>{name}) << "one file, in the spelling it was made";
    EXPECT_EQ(Contents((root_ / "Doors" / name).string()), "new");
    EXPECT_EQ(FindOrdinaryFile("C:\\DOORS\\EXTRF.BAT"), c.hidden ? FileAbsent : FileFound);
  }
}

TEST_F(HostFiles, TheCreateCutsAFileOfTheNameInPlace) {
  std::string path = File("doors/Extr1.Bat", "old contents");
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  FileHandle handle = -1;
  ASSERT_EQ(CreateForWrite("C:\\DOORS\\EXTR1.BAT", &handle), 0);
  EXPECT_EQ(Contents(path), "") << "cut at once";
  Write(handle, "new");
  EXPECT_EQ(CloseFile(handle), 0);
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  // The same inode shows that the file was emptied in place, not removed and made anew, which
  // would lose its attributes and links.
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same directory entry";
  EXPECT_EQ(Contents(path), "new");
  EXPECT_FALSE(std::filesystem::exists(root_ / "doors" / "EXTR1.BAT"));
}

TEST_F(HostFiles, ANameFoundHiddenOrInAnotherCaseIsOpenedAfterTheSearch) {
  File("doors/rungames.bat", "old");
  std::string hidden = File("doors/EXTR1.BAT", "old");
  bool xattrs = SetDosAttrib(hidden, "0x2");
  FileHandle handle = -1;
  EXPECT_EQ(FindOrdinaryFile("C:\\DOORS\\RUNGAMES.BAT"), FileFound);
  EXPECT_EQ(OpenForWrite("C:\\DOORS\\RUNGAMES.BAT", &handle), 0);
  EXPECT_EQ(CloseFile(handle), 0);
  if (!xattrs) GTEST_SKIP() << "no user extended attributes here";
  EXPECT_EQ(FindOrdinaryFile("C:\\DOORS\\EXTR1.BAT"), FileAbsent);
  // The open checks only for a regular file that is not read-only; the hidden mark matters to the
  // search alone.
  EXPECT_EQ(OpenForWrite("C:\\DOORS\\EXTR1.BAT", &handle), 0) << "a hidden file is found";
  EXPECT_EQ(CloseFile(handle), 0);
}

// Used for the open and for the create. `result` is what the call returns, where 0 would be
// success.
struct OpenCase {
  const char* id;
  const char* path;
  int result;
};

TEST_F(HostFiles, OpenRefusals) {
  // The missing write bits are read as the read-only attribute before the host file is opened. The
  // refusal therefore holds even for a user whom the host would let write.
  chmod(File("doors/EXTR1.BAT").c_str(), 0444);
  Dir("doors/EXTRH.BAT");
  bool xattr = SetDosAttrib(File("doors/EXTRF.BAT"), "0x1");
  const OpenCase cases[] = {
      {"no write bits", "C:\\DOORS\\EXTR1.BAT", ErrorPathFileAccess},
      {"directory", "C:\\DOORS\\EXTRH.BAT", ErrorPathFileAccess},
      {"missing", "C:\\DOORS\\EXTRZ.BAT", FileAbsent},
      {"missing directory", "C:\\GAMES\\EXTRZ.BAT", ErrorPathNotFound},
      {"drive without a mapping", "Q:\\EXTRZ.BAT", ErrorDeviceUnavailable},
  };
  for (const OpenCase& c : cases) {
    FileHandle handle = -1;
    // A missing file is FileAbsent, while a missing folder is "Path not found": unlike the search,
    // the open passes on the error of the lookup.
    EXPECT_EQ(OpenForWrite(c.path, &handle), c.result) << c.id;
  }
  FileHandle handle = -1;
  if (xattr) {
    EXPECT_EQ(OpenForWrite("C:\\DOORS\\EXTRF.BAT", &handle), ErrorPathFileAccess);
  }
}

TEST_F(HostFiles, AnotherUsersFileIsRefusedWithoutBeingMarkedReadOnly) {
  File("doors/RUNGAMES.BAT");
  // With mode 0755 other users can look names up in the folder but cannot add any, which the
  // create below depends on.
  chmod(Dir("doors").c_str(), 0755);
  int result = AsOrdinaryUser([] {
    FileHandle handle = -1;
    return OpenForWrite("C:\\DOORS\\RUNGAMES.BAT", &handle);
  });
  EXPECT_EQ(result, ErrorPathFileAccess);
  result = AsOrdinaryUser([] {
    FileHandle handle = -1;
    return CreateForWrite("C:\\DOORS\\EXTR1.BAT", &handle);
  });
  EXPECT_EQ(result, ErrorPathFileAccess) << "no write permission in the directory";
}

TEST_F(HostFiles, CreateGivesTheDosNameAndOrdinaryMode) {
  Dir("doors");
  // The create asks for mode 0666, and a mask of 022 leaves 0644. The mask is fixed here so that
  // the result does not depend on the user's own, and put back right after the create because it
  // holds for the whole process.
  mode_t mask = umask(022);
  FileHandle handle = -1;
  EXPECT_EQ(CreateForWrite("C:\\DOORS\\EXTR1.BAT", &handle), 0);
  umask(mask);
  Write(handle, "bytes");
  EXPECT_EQ(CloseFile(handle), 0);
  std::string path = (root_ / "doors" / "EXTR1.BAT").string();
  EXPECT_EQ(Contents(path), "bytes");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(FindOrdinaryFile("C:\\DOORS\\EXTR1.BAT"), FileFound);
}

TEST_F(HostFiles, CreateRefusals) {
  Dir("doors");
  // The link holds the name but leads to no file, so it counts as named and not as existing. The
  // create refuses it before it opens anything; an ordinary creating open would follow the link
  // and make "nowhere".
  symlink("nowhere", (root_ / "doors" / "EXTRF.BAT").c_str());
  // The name on the host is in small letters, so the create must find and refuse this file rather
  // than make EXTRG.BAT beside it.
  chmod(File("doors/extrg.bat").c_str(), 0444);
  Dir("doors/extrh.bat");
  bool xattr = SetDosAttrib(File("doors/EXTRX.BAT"), "0x1");
  const OpenCase cases[] = {
      {"no write bits, other case", "C:\\DOORS\\EXTRG.BAT", ErrorPathFileAccess},
      {"a directory of the name", "C:\\DOORS\\EXTRH.BAT", ErrorPathFileAccess},
      {"missing directory", "C:\\GAMES\\EXTR1.BAT", ErrorPathNotFound},
      {"drive without a mapping", "Q:\\EXTR1.BAT", ErrorDeviceUnavailable},
      {"a dangling link holds the name", "C:\\DOORS\\EXTRF.BAT", ErrorPathFileAccess},
  };
  for (const OpenCase& c : cases) {
    FileHandle handle = -1;
    EXPECT_EQ(CreateForWrite(c.path, &handle), c.result) << c.id;
  }
  FileHandle handle = -1;
  if (xattr) {
    EXPECT_EQ(CreateForWrite("C:\\DOORS\\EXTRX.BAT", &handle), ErrorPathFileAccess);
  }
}

TEST_F(HostFiles, AWritePastTheFileSizeLimitComesBackShort) {
  Dir("doors");
  // The limit holds for a whole process, so it is set in a child. Results from 201 up name the
  // step that failed and cannot be confused with the 100 bytes expected.
  int stored = InChild([] {
    rlimit limit{100, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    FileHandle handle = -1;
    if (CreateForWrite("C:\\DOORS\\RUNGAMES.BAT", &handle) != 0) return 201;
    std::string bytes(512, 'x');
    size_t written = 0;
    // Of 512 bytes the first 100 fit, and the call still returns 0. The second write starts at the
    // limit and can store nothing; that too must be 0 with a count of 0, not an error and not the
    // end of the process.
    if (WriteToFile(handle, bytes.data(), bytes.size(), &written) != 0) return 202;
    size_t more = 0;
    if (WriteToFile(handle, bytes.data(), bytes.size(), &more) != 0 || more != 0) return 203;
    return static_cast<int>(written);
  });
  EXPECT_EQ(stored, 100);
  EXPECT_EQ(std::filesystem::file_size(root_ / "doors" / "RUNGAMES.BAT"), 100u);
}

TEST_F(HostFiles, NoFreeHandleIsTooManyFiles) {
  Dir("doors");
  int result = InChild([] {
    rlimit limit{16, 16};
    setrlimit(RLIMIT_NOFILE, &limit);
    // Copies of descriptor 0 use up what the limit of 16 leaves. It is the system that runs out
    // here, not the program's own table, which still has free slots.
    while (dup(0) >= 0) {
    }
    FileHandle handle = -1;
    return CreateForWrite("C:\\DOORS\\RUNGAMES.BAT", &handle);
  });
  EXPECT_EQ(result, ErrorTooManyFiles);
}

// Returned by a child that could not mount its disk; the test is then skipped, not failed.
constexpr int CannotMount = 250;

// A tmpfs of its own for a child: private mounts, so nothing shows outside it.
bool MountSmallDisk(const std::string& dir, const char* options) {
  // The order matters: first a mount namespace of its own, then private propagation for everything
  // in it, and only then the tmpfs, which could otherwise spread to the parent namespace. This
  // changes the calling process and needs privileges, so it is called in a child and may fail.
  return unshare(CLONE_NEWNS) == 0 &&
         mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("updater-test", dir.c_str(), "tmpfs", 0, options) == 0;
}

TEST_F(HostFiles, ADirectoryWithNoRoomForAnEntryIsTooManyFiles) {
  std::string disk = Dir("disk");
  setenv("DOSDRIVE_D", disk.c_str(), 1);
  int result = InChild([&] {
    // The root directory of the tmpfs takes one of the two inodes and the first file the other.
    // The second create then fails for want of an inode though there is still room for data.
    if (!MountSmallDisk(disk, "size=64k,nr_inodes=2")) return CannotMount;
    FileHandle handle = -1;
    int first = CreateForWrite("D:\\RUNGAMES.BAT", &handle);
    // A failure of the first create is moved up by 200, so that it cannot pass for the error
    // expected of the second.
    return first != 0 ? 200 + first : CreateForWrite("D:\\EXTR1.BAT", &handle);
  });
  if (result == CannotMount) GTEST_SKIP() << "no tmpfs mounts here";
  EXPECT_EQ(result, ErrorTooManyFiles);
}

TEST_F(HostFiles, AFullDiskStoresWhatFits) {
  std::string disk = Dir("disk");
  setenv("DOSDRIVE_D", disk.c_str(), 1);
  int result = InChild([&] {
    if (!MountSmallDisk(disk, "size=16k")) return CannotMount;
    FileHandle handle = -1;
    if (CreateForWrite("D:\\RUNGAMES.BAT", &handle) != 0) return 201;
    std::string bytes(64 * 1024, 'x');
    size_t written = 0;
    int error = WriteToFile(handle, bytes.data(), bytes.size(), &written);
    if (error != 0) return 202;
    // 64 KB are offered to a disk of 16 KB. How much fits is left open, since the file system
    // needs some room itself; the count must only lie between nothing and everything, with no
    // error.
    return written > 0 && written < bytes.size() ? 0 : 203;
  });
  if (result == CannotMount) GTEST_SKIP() << "no tmpfs mounts here";
  EXPECT_EQ(result, 0);
}

TEST_F(HostFiles, AReadOnlyDiskIsPermissionDenied) {
  std::string disk = Dir("disk");
  setenv("DOSDRIVE_D", disk.c_str(), 1);
  int result = InChild([&] {
    if (!MountSmallDisk(disk, "size=64k")) return CannotMount;
    FileHandle handle = -1;
    if (CreateForWrite("D:\\RUNGAMES.BAT", &handle) != 0) return 201;
    // A file system with a file open for writing cannot be remounted read-only, so the handle is
    // closed first.
    CloseAllFiles();
    if (mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return 202;
    // The file itself is not marked read-only, so the refusal comes from the host's open and has
    // another number than that of a read-only file.
    if (OpenForWrite("D:\\RUNGAMES.BAT", &handle) != ErrorPermissionDenied) return 203;
    // The search writes nothing, so a read-only disk does not hinder it.
    if (FindOrdinaryFile("D:\\RUNGAMES.BAT") != FileFound) return 204;
    return CreateForWrite("D:\\EXTR1.BAT", &handle);
  });
  if (result == CannotMount) GTEST_SKIP() << "no tmpfs mounts here";
  EXPECT_EQ(result, ErrorPermissionDenied);
}

TEST_F(HostFiles, CloseAllFilesClosesWhatIsOpen) {
  File("doors/RUNGAMES.BAT");
  FileHandle first = Open("C:\\DOORS\\RUNGAMES.BAT");
  FileHandle second = -1;
  ASSERT_EQ(CreateForWrite("C:\\DOORS\\EXTR1.BAT", &second), 0);
  CloseAllFiles();
  // Asking for the flags of a descriptor fails when it is closed, which shows that the host handle
  // is gone and not just its slot in the table.
  EXPECT_EQ(fcntl(first, F_GETFD), -1);
  EXPECT_EQ(fcntl(second, F_GETFD), -1);
  // A second call finds the table empty and does nothing. Had the count not been reset, it would
  // close the old numbers again, which may by then belong to other files.
  CloseAllFiles();
}

}  // namespace
