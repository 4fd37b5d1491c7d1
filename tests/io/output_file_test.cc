#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "io/file_system.h"
#include "test_util.h"

namespace rating {
namespace {

mode_t modeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(OutputFile, ReplacesAnExistingLongerFileWhole) {
  test::TempDir dir;
  std::string target = dir.file("rating.txt");
  test::writeFile(target, std::string(1000, 'o'));
  ::chmod(target.c_str(), 0640);
  OutputFile out;
  ASSERT_EQ(openOutputFile(FileSystem{}, target.c_str(), out), OutputStatus::ok);
  writeOutput(out, "new\r\n");
  writeOutput(out, std::string(300000, 'n'));  // more than one write block
  ASSERT_EQ(commitOutputFile(out), OutputStatus::ok);
  EXPECT_EQ(test::readFile(target), "new\r\n" + std::string(300000, 'n'));
  EXPECT_EQ(modeOf(target), 0640u);
  EXPECT_EQ(test::listDirectory(dir.path), std::vector<std::string>{"rating.txt"});
}

TEST(OutputFile, NewFileGetsTheModeOfAPlainCreate) {
  test::TempDir dir;
  mode_t old = ::umask(027);
  OutputFile out;
  ASSERT_EQ(openOutputFile(FileSystem{}, dir.file("rating.txt").c_str(), out), OutputStatus::ok);
  writeOutput(out, "x");
  EXPECT_EQ(commitOutputFile(out), OutputStatus::ok);
  ::umask(old);
  EXPECT_EQ(modeOf(dir.file("rating.txt")), 0640u);
}

TEST(OutputFile, ReplacesTheFileBehindASymbolicLink) {
  test::TempDir dir;
  test::writeFile(dir.file("real.txt"), "old");
  ASSERT_EQ(::symlink("real.txt", dir.file("rating.txt").c_str()), 0);
  OutputFile out;
  ASSERT_EQ(openOutputFile(FileSystem{}, dir.file("rating.txt").c_str(), out), OutputStatus::ok);
  writeOutput(out, "new");
  ASSERT_EQ(commitOutputFile(out), OutputStatus::ok);
  struct stat st;
  ASSERT_EQ(::lstat(dir.file("rating.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(test::readFile(dir.file("real.txt")), "new");
}

TEST(OutputFile, AFailedWriteLeavesTheOldFileAndNoStrayFile) {
  test::TempDir dir;
  std::string target = dir.file("rating.txt");
  test::writeFile(target, "old content");
  OutputFile out;
  ASSERT_EQ(openOutputFile(FileSystem{}, target.c_str(), out), OutputStatus::ok);
  // Every write to /dev/full fails with ENOSPC.
  int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  ASSERT_GE(::dup2(full, out.fd), 0);
  ::close(full);
  writeOutput(out, "new content");
  EXPECT_EQ(commitOutputFile(out), OutputStatus::cannotWrite);
  EXPECT_EQ(test::readFile(target), "old content");
  EXPECT_EQ(test::listDirectory(dir.path), std::vector<std::string>{"rating.txt"});
}

TEST(OutputFile, RefusesATargetThatCannotBeWritten) {
  test::TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("rating.txt").c_str(), 0700), 0);
  OutputFile out;
  EXPECT_EQ(openOutputFile(FileSystem{}, dir.file("rating.txt").c_str(), out),
            OutputStatus::cannotOpen);
  EXPECT_EQ(openOutputFile(FileSystem{}, dir.file("no/such/dir/rating.txt").c_str(), out),
            OutputStatus::cannotOpen);
  EXPECT_EQ(test::listDirectory(dir.path), std::vector<std::string>{"rating.txt"});
}

// Ids of a user and a group that own nothing here.
constexpr uid_t kOtherUser = 4242;
constexpr gid_t kOtherGroup = 4343;

TEST(OutputFile, FollowsALinkInASharedStickyFolderOnlyForItsOwnerOrTheFolders) {
  if (::geteuid() != 0) GTEST_SKIP() << "handing a link to another user needs root";
  struct Case {
    const char* what;
    mode_t folderMode;
    uid_t linkOwner;
    bool followed;
  };
  const Case cases[] = {
      {"another user's link in a sticky shared folder", 01777, kOtherUser, false},
      {"the user's own link there", 01777, 0, true},
      {"another user's link in a folder that is not sticky", 0777, kOtherUser, true},
      {"another user's link in a sticky folder only its owner writes", 01755, kOtherUser, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir home, shared;
    std::string victim = home.file("important.txt");
    test::writeFile(victim, "precious");
    ASSERT_EQ(::chmod(shared.path.c_str(), c.folderMode), 0);
    std::string link = shared.file("rating.txt");
    ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, static_cast<gid_t>(-1)), 0);
    OutputFile out;
    OutputStatus opened = openOutputFile(FileSystem{}, link.c_str(), out);
    if (c.followed) {
      ASSERT_EQ(opened, OutputStatus::ok);
      writeOutput(out, "table");
      ASSERT_EQ(commitOutputFile(out), OutputStatus::ok);
      EXPECT_EQ(test::readFile(victim), "table");
    } else {
      EXPECT_EQ(opened, OutputStatus::cannotOpen);
      EXPECT_EQ(test::readFile(victim), "precious");
    }
    EXPECT_EQ(test::listDirectory(shared.path), std::vector<std::string>{"rating.txt"});
    EXPECT_EQ(test::listDirectory(home.path), std::vector<std::string>{"important.txt"});
  }
}

TEST(OutputFile, ASignalWhileWritingLeavesTheOldFileAndNoStrayFile) {
  struct Case {
    NewFileKind kind;
    int signal;
  };
  const Case cases[] = {
      {NewFileKind::named, SIGINT},
      {NewFileKind::named, SIGTERM},
      {NewFileKind::named, SIGHUP},
      {NewFileKind::unnamedWherePossible, SIGTERM},
      // Where the system has unnamed files, not even a kill leaves one.
      {NewFileKind::unnamedWherePossible, SIGKILL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::strsignal(c.signal));
    SCOPED_TRACE(c.kind == NewFileKind::named ? "named" : "unnamed");
    test::TempDir dir;
    std::string target = dir.file("rating.txt");
    test::writeFile(target, "old table");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      OutputFile out;
      if (openOutputFile(FileSystem{}, target.c_str(), out, c.kind) != OutputStatus::ok) ::_exit(3);
      writeOutput(out, std::string(600000, 'n'));  // some of it is on disk already
      ::raise(c.signal);
      ::_exit(4);  // not reached: the signal ends the program
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signal);
    EXPECT_EQ(test::readFile(target), "old table");
    EXPECT_EQ(test::listDirectory(dir.path), std::vector<std::string>{"rating.txt"});
  }
}

TEST(OutputFile, KeepsOwnerAndGroupButNeverSetIdBits) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  for (NewFileKind kind : {NewFileKind::unnamedWherePossible, NewFileKind::named}) {
    test::TempDir dir;
    std::string target = dir.file("rating.txt");
    test::writeFile(target, "old");
    ASSERT_EQ(::chown(target.c_str(), kOtherUser, kOtherGroup), 0);
    ASSERT_EQ(::chmod(target.c_str(), 06754), 0);
    OutputFile out;
    ASSERT_EQ(openOutputFile(FileSystem{}, target.c_str(), out, kind), OutputStatus::ok);
    writeOutput(out, "new");
    ASSERT_EQ(commitOutputFile(out), OutputStatus::ok);
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kOtherUser);
    EXPECT_EQ(st.st_gid, kOtherGroup);
    EXPECT_EQ(st.st_mode & 07777, 0754u);
  }
}

TEST(OutputFile, ReplacesTheTargetOfALinkWithALongName) {
  for (std::size_t length : {200u, 248u, 255u}) {
    SCOPED_TRACE(length);
    test::TempDir dir;
    std::string name(length, 'a');
    test::writeFile(dir.file(name), "old");
    ASSERT_EQ(::symlink(name.c_str(), dir.file("rating.txt").c_str()), 0);
    for (NewFileKind kind : {NewFileKind::unnamedWherePossible, NewFileKind::named}) {
      OutputFile out;
      ASSERT_EQ(openOutputFile(FileSystem{}, dir.file("rating.txt").c_str(), out, kind),
                OutputStatus::ok);
      writeOutput(out, "new");
      ASSERT_EQ(commitOutputFile(out), OutputStatus::ok);
      EXPECT_EQ(test::readFile(dir.file(name)), "new");
      test::writeFile(dir.file(name), "old");
    }
    EXPECT_EQ(test::listDirectory(dir.path).size(), 2u);
  }
}

TEST(OutputFile, GoingOutOfScopeUncommittedRemovesTheNewFile) {
  for (NewFileKind kind : {NewFileKind::unnamedWherePossible, NewFileKind::named}) {
    test::TempDir dir;
    test::writeFile(dir.file("rating.txt"), "old");
    {
      OutputFile out;
      ASSERT_EQ(openOutputFile(FileSystem{}, dir.file("rating.txt").c_str(), out, kind),
                OutputStatus::ok);
      writeOutput(out, std::string(300000, 'n'));
    }
    EXPECT_EQ(test::readFile(dir.file("rating.txt")), "old");
    EXPECT_EQ(test::listDirectory(dir.path), std::vector<std::string>{"rating.txt"});
  }
}

}  // namespace
}  // namespace rating
