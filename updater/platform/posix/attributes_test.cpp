// DOS attributes of real host files: the write bits, the user.DOSATTRIB attribute, a FAT mount.
#include "attributes.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "scratch_tree_test.h"

namespace {

namespace fs = std::filesystem;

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

class HostAttributes : public ScratchTree {
 protected:
  unsigned AttributesOf(const std::string& path) {
    struct stat st;
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return DosAttributes(path.c_str(), st);
  }
};

TEST_F(HostAttributes, NoWriteBitsMeanReadOnlyForAnOrdinaryUser) {
  std::string path = File("file.txt");
  chmod(path.c_str(), 0444);
  EXPECT_EQ(AsOrdinaryUser([&] { return static_cast<int>(AttributesOf(path)); }), DosReadOnly);
  chmod(path.c_str(), 0644);
  EXPECT_EQ(AsOrdinaryUser([&] { return static_cast<int>(AttributesOf(path)); }), 0)
      << "a file of another owner with write bits is not marked read-only";
}

TEST_F(HostAttributes, AttributesFromTheDosAttribXattr) {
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

TEST_F(HostAttributes, AFileWithoutWriteBitsIsReadOnlyForRootToo) {
  std::string path = File("file.txt");
  EXPECT_EQ(AttributesOf(path), 0u);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(AttributesOf(path), DosReadOnly);
  fs::permissions(path, fs::perms::group_write, fs::perm_options::add);
  EXPECT_EQ(AttributesOf(path), 0u) << "one write bit is enough";
}

TEST_F(HostAttributes, ADirectoryCarriesTheDirectoryAttribute) {
  std::string dir = Dir("doors");
  EXPECT_EQ(AttributesOf(dir), DosDirectory);
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(AttributesOf(dir), DosDirectory) << "write bits do not make a directory read-only";
  if (SetDosAttrib(dir, "0x12")) {
    EXPECT_EQ(AttributesOf(dir), DosDirectory | DosHidden);
  }
}

// A floppy image made with mtools, its attributes set there, read back through the FAT driver.
TEST_F(HostAttributes, AttributesFromAFatMount) {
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
