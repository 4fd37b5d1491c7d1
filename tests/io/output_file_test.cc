#include "io/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
  ASSERT_EQ(openOutputFile(target.c_str(), out), OutputStatus::ok);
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
  ASSERT_EQ(openOutputFile(dir.file("rating.txt").c_str(), out), OutputStatus::ok);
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
  ASSERT_EQ(openOutputFile(dir.file("rating.txt").c_str(), out), OutputStatus::ok);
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
  ASSERT_EQ(openOutputFile(target.c_str(), out), OutputStatus::ok);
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
  EXPECT_EQ(openOutputFile(dir.file("rating.txt").c_str(), out), OutputStatus::cannotOpen);
  EXPECT_EQ(openOutputFile(dir.file("no/such/dir/rating.txt").c_str(), out),
            OutputStatus::cannotOpen);
  EXPECT_EQ(test::listDirectory(dir.path), std::vector<std::string>{"rating.txt"});
}

TEST(OutputFile, MemoryOutputKeepsEveryByte) {
  OutputFile out;
  openMemoryOutput(out);
  writeOutput(out, "a");
  writeOutput(out, std::string(300000, 'b'));
  EXPECT_EQ(commitOutputFile(out), OutputStatus::ok);
  EXPECT_EQ(out.buffer, "a" + std::string(300000, 'b'));
}

}  // namespace
}  // namespace rating
