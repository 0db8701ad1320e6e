// Path qualification: the rules with C: current and \BBS as its current directory, and the
// drives of the platform.
#include "qualify_path.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "fatal_report.h"

namespace {

// Forms the path as QualifyPath does, for drive C: (current directory BBS) or D: (root).
int Qualify(const std::string& path, std::string* out) {
  DriveChoice choice = ChooseDrive(Text{path.data(), path.size()}, 'C');
  char buffer[1024];
  size_t length = 0;
  int error = FormQualifiedPath(choice.drive, TextOf(choice.drive == 'C' ? "BBS" : ""), choice.rest,
                                buffer, sizeof buffer, &length);
  if (error == 0) *out = std::string(buffer, length);
  return error;
}

struct PathCase {
  const char* full_path;
  const char* qualified;  // or the message of the refusal
};

const PathCase Paths[] = {
    // The documented examples.
    {"C:\\DOORS\\RUNGAMES.BAT", "C:\\DOORS\\RUNGAMES.BAT"},
    {"c:\\doors\\EXTR1.BAT", "C:\\DOORS\\EXTR1.BAT"},
    {"RUNGAMES.BAT", "C:\\BBS\\RUNGAMES.BAT"},
    {"C:DOORS\\EXTRX.BAT", "C:\\BBS\\DOORS\\EXTRX.BAT"},
    {"C:\\GAMES\\..\\DOORS\\EXTRZ.BAT", "C:\\DOORS\\EXTRZ.BAT"},
    {"C:\\LONGDIRECTORY\\EXTRH.BAT", "C:\\LONGDIRE.CTO\\EXTRH.BAT"},
    {"C:\\..\\EXTRG.BAT", "Bad file name"},
    {"C:\\DOORS;OLD\\EXTRY.BAT", "Bad file name"},
    // Separators, dots and names.
    {"d:/doors/EXTR1.BAT", "D:\\DOORS\\EXTR1.BAT"},
    {"\\DOORS\\.\\EXTR1.BAT", "C:\\DOORS\\EXTR1.BAT"},
    {"..\\EXTR1.BAT", "C:\\EXTR1.BAT"},
    {"..\\..\\EXTR1.BAT", "Bad file name"},
    {"D:..\\EXTR1.BAT", "Bad file name"},
    {"C:\\DOORS.OLDER\\EXTR1.BAT", "C:\\DOORS.OLD\\EXTR1.BAT"},
    {"C:\\ABCDEFGHIJ.X\\EXTR1.BAT", "Bad file name"},
    {"C:\\A.B.C\\EXTR1.BAT", "Bad file name"},
    {"C:\\.HIDDEN\\EXTR1.BAT", "Bad file name"},
    {"C:\\...\\EXTR1.BAT", "Bad file name"},
    {"C:\\DO*RS\\EXTR1.BAT", "C:\\DO*RS\\EXTR1.BAT"},
    {" C:\\DOORS\\EXTR1.BAT", "Bad file name"},  // the colon is no longer the drive's
    {" DOORS\\EXTR1.BAT", "C:\\BBS\\ DOORS\\EXTR1.BAT"},
    // Two separators first name a network share or a device, never this drive's root, even
    // after a drive; later on a run of separators is one.
    {"\\\\SERVER\\SHARE\\RUNGAMES.BAT", "Bad file name"},
    {"//SERVER/SHARE/RUNGAMES.BAT", "Bad file name"},
    {"\\/SERVER\\SHARE\\RUNGAMES.BAT", "Bad file name"},
    {"\\\\.\\RUNGAMES.BAT", "Bad file name"},
    {"\\\\?\\C:\\DOORS\\RUNGAMES.BAT", "Bad file name"},
    {"\\\\RUNGAMES.BAT", "Bad file name"},
    {"C:\\\\DOORS\\RUNGAMES.BAT", "Bad file name"},
    {"D:\\\\RUNGAMES.BAT", "Bad file name"},
    {"C:\\DOORS\\\\RUNGAMES.BAT", "C:\\DOORS\\RUNGAMES.BAT"},
    {"C:\\DOORS//\\NEW\\EXTR1.BAT", "C:\\DOORS\\NEW\\EXTR1.BAT"},
    {"DOORS\\\\RUNGAMES.BAT", "C:\\BBS\\DOORS\\RUNGAMES.BAT"},
    {"C:DOORS\\\\EXTRX.BAT", "C:\\BBS\\DOORS\\EXTRX.BAT"},
    {"\\DOORS\\RUNGAMES.BAT", "C:\\DOORS\\RUNGAMES.BAT"},
    // Refused characters.
    {"C:\\DO\"RS\\EXTR1.BAT", "Bad file name"},
    {"C:\\DO+RS\\EXTR1.BAT", "Bad file name"},
    {"C:\\DO,RS\\EXTR1.BAT", "Bad file name"},
    {"C:\\DOORS:\\EXTR1.BAT", "Bad file name"},
    {"C:\\DO<RS\\EXTR1.BAT", "Bad file name"},
    {"C:\\DO=RS\\EXTR1.BAT", "Bad file name"},
    {"C:\\DO>RS\\EXTR1.BAT", "Bad file name"},
    {"C:\\DO[RS\\EXTR1.BAT", "Bad file name"},
    {"C:\\DO]RS\\EXTR1.BAT", "Bad file name"},
    {"C:\\DO|RS\\EXTR1.BAT", "Bad file name"},
    {"C:\\DO\tRS\\EXTR1.BAT", "Bad file name"},
};

TEST(QualifyPath, EveryRuleAndExample) {
  for (const PathCase& c : Paths) {
    std::string out;
    int error = Qualify(c.full_path, &out);
    EXPECT_EQ(error == 0 ? out : std::string(ErrorMessage(error)), c.qualified) << c.full_path;
  }
}

TEST(QualifyPath, RefusesMoreThan129Characters) {
  std::string out;
  std::string dirs;
  while (dirs.size() < 118) dirs += "\\ABCDEFGH";  // each component 9 characters with its separator
  std::string at_limit = "C:" + dirs.substr(0, 117) + "\\EXTR1.BAT";
  ASSERT_EQ(Qualify(at_limit, &out), 0);
  ASSERT_EQ(out.size(), 129u);
  EXPECT_EQ(Qualify("C:" + dirs.substr(0, 117) + "\\EXTRX1.BAT", &out), ErrorBadFileName);
}

TEST(QualifyPath, LongDirectoryUpAndBackWithinTheLimit) {
  std::string out;
  std::string deep;
  for (int i = 0; i < 20; ++i) deep += "\\ABCDEFGH";
  for (int i = 0; i < 20; ++i) deep += "\\..";
  EXPECT_EQ(Qualify("C:" + deep + "\\DOORS\\EXTR1.BAT", &out), 0);
  EXPECT_EQ(out, "C:\\DOORS\\EXTR1.BAT");
}

TEST(QualifyPath, SmallWorkSpaceIsOutOfStringSpace) {
  char buffer[8];
  size_t length = 0;
  EXPECT_EQ(FormQualifiedPath('C', TextOf(""), TextOf("\\DOORS\\EXTR1.BAT"), buffer, sizeof buffer,
                              &length),
            ErrorOutOfStringSpace);
}

// QualifyPath with the platform's drives, in a child whose standard output is a pipe: what it
// wrote (the qualified path, or the fatal report) and its exit code.
struct Outcome {
  std::string output;
  int exit_code;
};

Outcome QualifyInChild(const char* path) {
  int out[2];
  if (pipe(out) != 0) return Outcome{"", -1};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    static char bytes[4096];
    TextSpace space{bytes, sizeof bytes, 0};
    Text qualified = QualifyPath(space, TextOf(path));
    if (write(1, qualified.data, qualified.length) < 0) _exit(2);
    _exit(0);
  }
  close(out[1]);
  std::string output;
  char chunk[256];
  for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) output.append(chunk, n);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return Outcome{output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// A drive letter that names no drive ends the run at the statement that qualified the path.
TEST(QualifyPath, ADriveThatDoesNotExistIsDeviceUnavailable) {
  char root[] = "/tmp/qualify-XXXXXX";
  ASSERT_NE(mkdtemp(root), nullptr);
  unsetenv("DOSDRIVE_Q");
  Outcome missing = QualifyInChild("Q:\\DOORS\\EXTRF.BAT");
  EXPECT_EQ(missing.exit_code, 255);
  EXPECT_NE(missing.output.find("Device unavailable in module UPDATER  at address "),
            std::string::npos)
      << missing.output;
  setenv("DOSDRIVE_Q", root, 1);
  Outcome mapped = QualifyInChild("q:\\doors\\EXTRF.BAT");
  unsetenv("DOSDRIVE_Q");
  rmdir(root);
  EXPECT_EQ(mapped.exit_code, 0);
  EXPECT_EQ(mapped.output, "Q:\\DOORS\\EXTRF.BAT");
}

}  // namespace
