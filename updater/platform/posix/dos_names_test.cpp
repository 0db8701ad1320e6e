// DOS drives, names and attributes over real host directories and files.
#include "attributes.h"
#include "dos_names.h"
#include "dos_paths.h"
#include "drives.h"
#include "host_errors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/error_numbers.h"
#include "scratch_tree_test.h"

namespace {

namespace fs = std::filesystem;

// The services with the standard library's strings, for comparing.
std::string Spelling(const std::string& name) {
  char out[64];
  return DosSpelling(name.c_str(), out, sizeof out) ? out : "(no room)";
}

std::string Root(char drive) {
  char out[PATH_MAX];
  return DriveRoot(drive, out) ? out : "";
}

bool CurrentDir(char drive, std::string* dir) {
  char out[PATH_MAX];
  bool known = DriveCurrentDirectory(drive, out, sizeof out);
  *dir = known ? out : "";
  return known;
}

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
  while (const struct dirent* entry = listing ? NextDosEntry(listing) : nullptr)
    names.push_back(entry->d_name);
  if (listing) closedir(listing);
  return names;
}

struct NameCase {
  const char* name;
  bool dos;
};

// Lengths count bytes: a host name in UTF-8 is as long as its bytes.
const NameCase Names[] = {
    {"RUNGAMES.BAT", true},
    {"rungames.bat", true},
    {"Extr1.Bat", true},
    {"A", true},
    {"ABCDEFGH", true},
    {"ABCDEFGHI", false},
    {"A.B", true},
    {"A.BCD", true},
    {"A.BCDE", false},
    {"A.B.C", false},
    {".hidden", false},
    {"A.", false},
    {".", false},
    {"..", false},
    {"", false},
    {"MY DOORS", true},
    {"A+B", false},
    {"A;B", false},
    {"A,B", false},
    {"A=B", false},
    {"A[B]", false},
    {"A|B", false},
    {"A\"B", false},
    {"A<B", false},
    {"A*", false},
    {"A?", false},
    {"A:B", false},
    {"A\\B", false},
    {"A\tB", false},
    {"\xe9T\xe9.TXT", true},
    {"\xc3\xa9t\xc3\xa9.txt", true},
    {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.txt", false},
};

TEST(IsDosName, ValidEightThreeNamesOnly) {
  for (const NameCase& c : Names) EXPECT_EQ(IsDosName(c.name), c.dos) << c.name;
}

TEST(DosSpelling, CapitalsForSmallLettersOnly) {
  EXPECT_EQ(Spelling("Rungames.bat"), "RUNGAMES.BAT");
  EXPECT_EQ(Spelling("a_1-z~"), "A_1-Z~");
  EXPECT_EQ(Spelling("\xe9t\xe9"), "\xe9T\xe9");
  char out[DosNameSize];
  EXPECT_TRUE(DosSpelling("extr1.bat", out, sizeof out));
  EXPECT_STREQ(out, "EXTR1.BAT");
  EXPECT_TRUE(DosSpelling("namename.ext", out, sizeof out));
  EXPECT_FALSE(DosSpelling("namename.ext", out, 12)) << "no room for the end";
}

TEST(IsDosNameOf, TheHostNameInDosSpelling) {
  EXPECT_TRUE(IsDosNameOf("Rungames.bat", "RUNGAMES.BAT"));
  EXPECT_TRUE(IsDosNameOf("RUNGAMES.BAT", "RUNGAMES.BAT"));
  EXPECT_FALSE(IsDosNameOf("rungames.ba", "RUNGAMES.BAT"));
  EXPECT_FALSE(IsDosNameOf("rungames.bat", "RUNGAMES.BA"));
  EXPECT_FALSE(IsDosNameOf("rungames.bat.old", "RUNGAMES.BAT.OLD")) << "not a DOS name";
}

struct AttribCase {
  std::string text;
  unsigned value;
};

const AttribCase Attribs[] = {
    {"0x2", 0x2}, {"0x21", 0x21}, {"0X1", 0x1}, {"0x0", 0},  {"33", 33},
    {"7junk", 7}, {"  0x4", 0x4}, {"", 0},      {"junk", 0}, {"0x", 0},
    {"0xzz", 0},  {"0xA", 0xA},   {"0xa", 0xa}, {"A", 0},    {std::string("0x22\0\3\0", 7), 0x22},
};

TEST(ParseDosAttrib, NumberAtTheStart) {
  for (const AttribCase& c : Attribs)
    EXPECT_EQ(ParseDosAttrib(c.text.data(), c.text.size()), c.value) << c.text;
}

struct ErrnoCase {
  int err;
  int error;
  bool drive_failure;
};

const ErrnoCase Errnos[] = {
    {ENOENT, ErrorPathNotFound, false},      {ENOTDIR, ErrorPathNotFound, false},
    {EROFS, ErrorPermissionDenied, false},   {EMFILE, ErrorTooManyFiles, false},
    {ENFILE, ErrorTooManyFiles, false},      {EIO, ErrorDeviceIo, true},
    {ENOSPC, ErrorDiskFull, false},          {EDQUOT, ErrorDiskFull, false},
    {EFBIG, ErrorDiskFull, false},           {EACCES, ErrorPathFileAccess, false},
    {EPERM, ErrorPathFileAccess, false},     {EISDIR, ErrorPathFileAccess, false},
    {ENAMETOOLONG, ErrorBadFileName, false}, {EINVAL, ErrorBadFileName, false},
    {ENXIO, ErrorDeviceUnavailable, true},   {ENODEV, ErrorDeviceUnavailable, true},
    {ENOMEDIUM, ErrorDiskNotReady, true},    {EMEDIUMTYPE, ErrorDiskMedia, true},
    {ENOMEM, ErrorOutOfMemory, false},       {EXDEV, ErrorDeviceIo, true},
};

TEST(DosErrorOf, HostFailuresAsDosErrors) {
  for (const ErrnoCase& c : Errnos) {
    EXPECT_EQ(DosErrorOf(c.err), c.error) << c.err;
    EXPECT_EQ(IsDriveFailure(DosErrorOf(c.err)), c.drive_failure) << c.err;
  }
}

class HostTree : public ScratchTree {
 protected:
  // C:'s current directory ("none" when there is none) with the working directory `cwd`.
  std::string CurrentOfC(const std::string& cwd) {
    return InChildAt(cwd, [] {
      std::string dir;
      return CurrentDir('C', &dir) ? dir : std::string("none");
    });
  }

  // Lookups on C: start from the working directory, which is root_.
  std::string Absolute(const HostPath& found) {
    std::string path = found.path;
    if (path.empty() || path[0] == '/') return path;
    return path == "." ? root_.string() : (root_ / path).string();
  }

  unsigned AttributesOf(const std::string& path) {
    struct stat st;
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return DosAttributes(path.c_str(), st);
  }
};

TEST_F(HostTree, DriveCIsTheWorkingDirectoryByDefault) {
  EXPECT_EQ(Root('C'), root_.string());
  EXPECT_EQ(Root('c'), root_.string());
  std::string dir = "unset";
  EXPECT_TRUE(CurrentDir('C', &dir));
  EXPECT_EQ(dir, "");
}

TEST_F(HostTree, OtherLettersAreDrivesOnlyWhenMapped) {
  std::string games = Dir("games");
  setenv("DOSDRIVE_D", games.c_str(), 1);
  setenv("DOSDRIVE_A", "games", 1);  // relative to the working directory
  setenv("DOSDRIVE_E", (root_ / "missing").c_str(), 1);
  setenv("DOSDRIVE_F", File("plain.txt").c_str(), 1);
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
  EXPECT_TRUE(CurrentDir('D', &dir));
  EXPECT_EQ(dir, "");
  EXPECT_FALSE(CurrentDir('Q', &dir));
}

TEST_F(HostTree, CurrentDirectoryIsTheWorkingDirectoryBelowDriveC) {
  setenv("DOSDRIVE_C", root_.c_str(), 1);
  EXPECT_EQ(CurrentOfC(Dir("bbs/Node1")), "BBS\\NODE1");
  EXPECT_EQ(Root('C'), root_.string());
}

TEST_F(HostTree, CurrentDirectoryOutsideDriveCIsItsRoot) {
  setenv("DOSDRIVE_C", Dir("drive_c").c_str(), 1);
  EXPECT_EQ(CurrentOfC(Dir("elsewhere")), "");
  EXPECT_EQ(CurrentOfC(Dir("drive_c_sibling")), "")
      << "a name that only begins like the root is not inside it";
}

TEST_F(HostTree, CurrentDirectoryThroughALongNameCannotBeRead) {
  setenv("DOSDRIVE_C", root_.c_str(), 1);
  EXPECT_EQ(CurrentOfC(Dir("long directory name/doors")), "none");
}

TEST_F(HostTree, NamesAreFoundWithoutRegardToCase) {
  std::string script = File("Doors/Rungames.Bat");
  HostPath found = Resolve("C:\\DOORS\\RUNGAMES.BAT");
  EXPECT_EQ(found.error, 0);
  EXPECT_TRUE(found.exists);
  EXPECT_EQ(Absolute(found), script);
  HostPath small = Resolve("c:\\doors\\rungames.bat");
  EXPECT_TRUE(small.exists);
  EXPECT_EQ(Absolute(small), script);
}

TEST_F(HostTree, AMissingLastNameIsGivenItsDosSpelling) {
  Dir("doors");
  HostPath missing = Resolve("C:\\DOORS\\extr1.bat");
  EXPECT_EQ(missing.error, 0);
  EXPECT_FALSE(missing.exists);
  EXPECT_EQ(Absolute(missing), (root_ / "doors" / "EXTR1.BAT").string());
}

TEST_F(HostTree, AMissingDirectoryIsPathNotFound) {
  File("doors/RUNGAMES.BAT");
  for (const char* path :
       {"C:\\GAMES\\RUNGAMES.BAT", "C:\\DOORS\\RUNGAMES.BAT\\X.BAT", "C:\\DOORS\\SUB\\X.BAT"}) {
    HostPath result = Resolve(path);
    EXPECT_EQ(result.error, ErrorPathNotFound) << path;
    EXPECT_FALSE(result.exists) << path;
  }
}

TEST_F(HostTree, NamesThatAreNot83AreInvisible) {
  Dir("longdirectory");
  File("verylongname.bat");
  File("two.dots.bat");
  EXPECT_EQ(Resolve("C:\\LONGDIRE.CTO\\X.BAT").error, ErrorPathNotFound);
  EXPECT_EQ(Resolve("C:\\LONGDIRECTORY\\X.BAT").error, ErrorPathNotFound);
  EXPECT_FALSE(Resolve("C:\\VERYLONG.BAT").exists);
  EXPECT_FALSE(Resolve("C:\\VERYLONGNAME.BAT").exists);
  EXPECT_EQ(DosEntries(root_.string()), std::vector<std::string>{});
}

TEST_F(HostTree, TheExactSpellingIsPreferredThenTheFirstInOrder) {
  File("games/marker");
  File("GAMES/marker");
  File("Doors/marker");
  File("doors/marker");
  EXPECT_EQ(Absolute(Resolve("C:\\GAMES\\X.BAT")), (root_ / "GAMES" / "X.BAT").string());
  EXPECT_EQ(Absolute(Resolve("C:\\DOORS\\X.BAT")), (root_ / "Doors" / "X.BAT").string());
}

TEST_F(HostTree, AScanReadsAWholeLargeDirectory) {
  // Far more entries than one read of the directory returns: the name is found wherever it lies.
  for (int i = 0; i < 3000; ++i) File("doors/an entry with a long host name " + std::to_string(i));
  std::string script = File("doors/zz.bat");
  HostPath found = Resolve("C:\\DOORS\\ZZ.BAT");
  EXPECT_TRUE(found.exists);
  EXPECT_EQ(Absolute(found), script);
  HostPath missing = Resolve("C:\\DOORS\\ZY.BAT");
  EXPECT_FALSE(missing.exists);
  EXPECT_TRUE(!missing.named);
}

TEST_F(HostTree, DirectoryNamesSkipFilesOfTheSameName) {
  File("DOORS", "a file");
  File("doors/RUNGAMES.BAT");
  HostPath found = Resolve("C:\\DOORS\\RUNGAMES.BAT");
  EXPECT_TRUE(found.exists);
  EXPECT_EQ(Absolute(found), (root_ / "doors" / "RUNGAMES.BAT").string());
}

TEST_F(HostTree, DotsAndSlashesInThePath) {
  std::string script = File("doors/RUNGAMES.BAT");
  for (const char* path :
       {"C:\\GAMES\\..\\DOORS\\RUNGAMES.BAT", "C:\\.\\DOORS\\RUNGAMES.BAT", "C:/DOORS/RUNGAMES.BAT",
        "C:\\DOORS.\\RUNGAMES.BAT", "\\DOORS\\RUNGAMES.BAT"}) {
    HostPath result = Resolve(path);
    EXPECT_TRUE(result.exists) << path;
    EXPECT_EQ(Absolute(result), script) << path;
  }
}

TEST_F(HostTree, TheRootAndDirectoriesResolve) {
  Dir("doors");
  EXPECT_EQ(Absolute(Resolve("C:\\")), root_.string());
  EXPECT_EQ(Absolute(ResolveDir("C:\\DOORS\\")), (root_ / "doors").string());
  EXPECT_EQ(Absolute(ResolveDir("C:\\")), root_.string());
  EXPECT_EQ(ResolveDir("C:\\NONE\\").error, ErrorPathNotFound);
}

TEST_F(HostTree, ADriveWithoutAMappingIsUnavailable) {
  EXPECT_EQ(Resolve("Q:\\DOORS\\RUNGAMES.BAT").error, ErrorDeviceUnavailable);
  EXPECT_EQ(ResolveDir("Q:\\").error, ErrorDeviceUnavailable);
}

TEST_F(HostTree, MappedDriveD) {
  std::string script = File("emulator/drive_d/doors/rungames.bat");
  setenv("DOSDRIVE_D", (root_ / "emulator" / "drive_d").c_str(), 1);
  HostPath found = Resolve("D:\\DOORS\\RUNGAMES.BAT");
  EXPECT_TRUE(found.exists);
  EXPECT_EQ(Absolute(found), script);
  EXPECT_EQ(Resolve("C:\\DOORS\\RUNGAMES.BAT").error, ErrorPathNotFound);
}

TEST_F(HostTree, AnUnreadableDirectoryIsRefused) {
  Dir("locked");
  chmod((root_ / "locked").c_str(), 0);
  int error = AsOrdinaryUser([] { return Resolve("C:\\LOCKED\\X.BAT").error; });
  EXPECT_EQ(error, ErrorPathFileAccess);
}

TEST_F(HostTree, NoWriteBitsMeanReadOnlyForAnOrdinaryUser) {
  std::string path = File("file.txt");
  chmod(path.c_str(), 0444);
  EXPECT_EQ(AsOrdinaryUser([&] { return static_cast<int>(AttributesOf(path)); }), DosReadOnly);
  chmod(path.c_str(), 0644);
  EXPECT_EQ(AsOrdinaryUser([&] { return static_cast<int>(AttributesOf(path)); }), 0)
      << "a file of another owner with write bits is not marked read-only";
}

TEST_F(HostTree, AttributesFromTheDosAttribXattr) {
  struct Case {
    const char* value;
    unsigned attributes;
  };
  const Case cases[] = {{"0x1", DosReadOnly}, {"0x2", DosHidden},
                        {"0x4", DosSystem},   {"0x27", DosReadOnly | DosHidden | DosSystem},
                        {"0x20", 0},          {"34", DosHidden},
                        {"0x0", 0},           {"rubbish", 0}};
  for (const Case& c : cases) {
    std::string path = File("file.txt");
    if (!SetDosAttrib(path, c.value)) GTEST_SKIP() << "no user extended attributes here";
    EXPECT_EQ(AttributesOf(path), c.attributes) << c.value;
  }
}

TEST_F(HostTree, AFileWithoutWriteBitsIsReadOnlyForRootToo) {
  std::string path = File("file.txt");
  EXPECT_EQ(AttributesOf(path), 0u);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(AttributesOf(path), DosReadOnly);
  fs::permissions(path, fs::perms::group_write, fs::perm_options::add);
  EXPECT_EQ(AttributesOf(path), 0u) << "one write bit is enough";
}

TEST_F(HostTree, ADirectoryCarriesTheDirectoryAttribute) {
  std::string dir = Dir("doors");
  EXPECT_EQ(AttributesOf(dir), DosDirectory);
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(AttributesOf(dir), DosDirectory) << "write bits do not make a directory read-only";
  if (SetDosAttrib(dir, "0x12")) {
    EXPECT_EQ(AttributesOf(dir), DosDirectory | DosHidden);
  }
}

// A floppy image made with mtools, its attributes set there, read back through the FAT driver.
TEST_F(HostTree, AttributesFromAFatMount) {
  std::string image = (root_ / "fat.img").string(), mounted = Dir("fat");
  File("HIDDEN.BAT");
  File("SYSTEM.BAT");
  File("PLAIN.BAT");
  std::string make = "mformat -C -i " + image + " -f 1440 :: && mcopy -i " + image +
                     " HIDDEN.BAT SYSTEM.BAT PLAIN.BAT :: && mattrib -i " + image +
                     " +h ::HIDDEN.BAT && mattrib -i " + image + " +s +r ::SYSTEM.BAT";
  if (system((make + " >/dev/null 2>&1").c_str()) != 0) GTEST_SKIP() << "no mtools here";
  std::string mount = "mount -o loop -t vfat " + image + " " + mounted + " >/dev/null 2>&1";
  int result = InChild([&] {
    if (unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
        system(mount.c_str()) != 0)
      return 250;
    unsigned hidden = AttributesOf(mounted + "/hidden.bat");
    unsigned system = AttributesOf(mounted + "/system.bat");
    unsigned plain = AttributesOf(mounted + "/plain.bat");
    return hidden == DosHidden && system == (DosSystem | DosReadOnly) && plain == 0 ? 0 : 1;
  });
  if (result == 250) GTEST_SKIP() << "no vfat mounts here";
  EXPECT_EQ(result, 0);
}

}  // namespace
