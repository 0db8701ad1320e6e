// A scratch directory for tests of host files: the working directory is inside it, and every
// DOSDRIVE_* variable is cleared for the test and put back after it.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

class ScratchTree : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/updater_host_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = std::filesystem::canonical(pattern);
    saved_cwd_ = std::filesystem::current_path();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      std::string name = std::string("DOSDRIVE_") + letter;
      if (const char* value = getenv(name.c_str())) saved_env_[name] = value;
      unsetenv(name.c_str());
    }
    std::filesystem::current_path(root_);
  }

  void TearDown() override {
    std::filesystem::current_path(saved_cwd_);
    for (char letter = 'A'; letter <= 'Z'; ++letter)
      unsetenv((std::string("DOSDRIVE_") + letter).c_str());
    for (const auto& [name, value] : saved_env_) setenv(name.c_str(), value.c_str(), 1);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
      if (entry.is_directory()) chmod(entry.path().c_str(), 0755);
    std::filesystem::remove_all(root_);
  }

  std::string Dir(const std::string& relative) {
    std::filesystem::create_directories(root_ / relative);
    return (root_ / relative).string();
  }

  std::string File(const std::string& relative, const std::string& bytes = "x") {
    std::filesystem::path path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    EXPECT_GE(fd, 0) << path;
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    return path.string();
  }

  std::string Contents(const std::string& path) {
    std::string bytes;
    int fd = open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0) << path;
    char buffer[4096];
    for (ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0;)
      bytes.append(buffer, static_cast<size_t>(n));
    if (fd >= 0) close(fd);
    return bytes;
  }

  // False when the file system here keeps no user extended attributes.
  bool SetDosAttrib(const std::string& path, const std::string& value) {
    if (setxattr(path.c_str(), "user.DOSATTRIB", value.data(), value.size(), 0) == 0) return true;
    EXPECT_EQ(errno, ENOTSUP) << "setxattr " << path;
    return false;
  }

  // Runs `check` in a child process, so that what it changes (limits, mounts, ids) stays
  // there; gives what it returns (0 to 255).
  template <typename Check>
  static int InChild(Check check) {
    pid_t pid = fork();
    if (pid == 0) _exit(check());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // What `look` gives in a child process whose working directory is `cwd`: a process reads its
  // working directory once, so each one to try needs a process of its own.
  template <typename Look>
  static std::string InChildAt(const std::string& cwd, Look look) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    pid_t pid = fork();
    if (pid == 0) {
      close(out[0]);
      std::string got = chdir(cwd.c_str()) == 0 ? look() : "no chdir";
      _exit(write(out[1], got.data(), got.size()) == static_cast<ssize_t>(got.size()) ? 0 : 1);
    }
    close(out[1]);
    std::string got;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
      got.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    waitpid(pid, nullptr, 0);
    return got;
  }

  // The same under an ordinary user's id when the test runs as root.
  template <typename Check>
  int AsOrdinaryUser(Check check) {
    chmod(root_.c_str(), 0755);
    return InChild([&] {
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 254;
      return check();
    });
  }

  std::filesystem::path root_;
  std::filesystem::path saved_cwd_;
  std::map<std::string, std::string> saved_env_;
};
