// What the POSIX side of the file system seam promises beyond what
// file_system_test.cc checks on every platform: modes, owners, links, FIFOs
// and devices, failing writes, and signals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "io/file_system.h"
#include "test_util.h"

namespace rating {
namespace {

mode_t modeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(OutputFile, KeepsTheModeOfTheFileItReplacesOrTakesThatOfAPlainCreate) {
  struct Case {
    int existingMode;  // -1: no file yet
    mode_t umask;
    mode_t want;
  };
  const Case cases[] = {{0640, 022, 0640}, {0604, 077, 0604}, {-1, 027, 0640}, {-1, 022, 0644}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.existingMode);
    test::TempDir dir;
    std::string target = dir.file("rating.txt");
    if (c.existingMode >= 0) {
      test::writeFile(target, std::string(1000, 'o'));
      ::chmod(target.c_str(), static_cast<mode_t>(c.existingMode));
    }
    mode_t old = ::umask(c.umask);
    OutputFile out;
    ASSERT_EQ(openOutputFile(FileSystem{}, target.c_str(), out), OutputStatus::ok);
    writeOutput(out, "x");
    EXPECT_EQ(commitOutputFile(out), OutputStatus::ok);
    ::umask(old);
    EXPECT_EQ(modeOf(target), c.want);
  }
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

TEST(OutputFile, RefusesAFifoOrADeviceWithoutOpeningIt) {
  // A reader waits on the FIFO. Had the seam opened it for writing and
  // closed it, the reader would have taken that for the end of the data;
  // what it reads must come from the writer that opens it after.
  struct Case {
    const char* what;
    bool fifo;  // else rating.txt is a link to /dev/null
  };
  for (const Case& c : {Case{"FIFO", true}, Case{"device", false}}) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    std::string target = dir.file("rating.txt");
    std::string heard = dir.file("heard");
    pid_t reader = -1;
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
      reader = ::fork();
      ASSERT_GE(reader, 0);
      if (reader == 0) {
        int fd = ::open(target.c_str(), O_RDONLY);  // waits for a writer
        std::string bytes;
        char buffer[64];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
        test::writeFile(heard, bytes.empty() ? "end of data at once" : bytes);
        ::_exit(0);
      }
      ::usleep(100 * 1000);  // the reader is waiting in open by now
    } else {
      ASSERT_EQ(::symlink("/dev/null", target.c_str()), 0);
    }
    OutputFile out;
    EXPECT_EQ(openOutputFile(FileSystem{}, target.c_str(), out), OutputStatus::cannotOpen);
    if (c.fifo) {
      ::usleep(100 * 1000);  // time for a reader woken by mistake to finish
      EXPECT_EQ(::waitpid(reader, nullptr, WNOHANG), 0) << "the reader no longer waits";
      int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK);  // ENXIO: no reader
      ASSERT_GE(fd, 0) << std::strerror(errno);
      ASSERT_EQ(::write(fd, "data", 4), 4);
      ::close(fd);
      int status = 0;
      ASSERT_EQ(::waitpid(reader, &status, 0), reader);
      EXPECT_EQ(test::readFile(heard), "data");
      ::unlink(heard.c_str());
    }
    EXPECT_EQ(test::listDirectory(dir.path), std::vector<std::string>{"rating.txt"});
  }
}

TEST(OutputFile, FollowsAChainOfLinksAsFarAsTheSystemDoes) {
  // rating.txt -> l1 -> l2 -> ... -> real.txt, `links` links in all; the
  // system's own count is found by opening such chains.
  auto makeChain = [](const test::TempDir& dir, int links) {
    for (int i = 0; i < links; ++i) {
      std::string from = i == 0 ? dir.file("rating.txt") : dir.file("l" + std::to_string(i));
      std::string to = i + 1 == links ? "real.txt" : "l" + std::to_string(i + 1);
      EXPECT_EQ(::symlink(to.c_str(), from.c_str()), 0);
    }
    test::writeFile(dir.file("real.txt"), "old");
  };
  int systemFollows = 0;
  for (int links = 1; links < 100; ++links) {
    test::TempDir dir;
    makeChain(dir, links);
    int fd = ::open(dir.file("rating.txt").c_str(), O_RDONLY);
    if (fd < 0) {
      EXPECT_EQ(errno, ELOOP);
      break;
    }
    ::close(fd);
    systemFollows = links;
  }
#ifdef __linux__
  EXPECT_EQ(systemFollows, 40);
#endif
  for (int links : {systemFollows, systemFollows + 1}) {
    SCOPED_TRACE(links);
    test::TempDir dir;
    makeChain(dir, links);
    OutputFile out;
    OutputStatus opened = openOutputFile(FileSystem{}, dir.file("rating.txt").c_str(), out);
    if (links == systemFollows) {
      ASSERT_EQ(opened, OutputStatus::ok);
      writeOutput(out, "new");
      ASSERT_EQ(commitOutputFile(out), OutputStatus::ok);
      EXPECT_EQ(test::readFile(dir.file("real.txt")), "new");
    } else {
      EXPECT_EQ(opened, OutputStatus::cannotOpen);
      EXPECT_EQ(test::readFile(dir.file("real.txt")), "old");
    }
    EXPECT_EQ(test::listDirectory(dir.path).size(), static_cast<std::size_t>(links) + 1);
  }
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

// Every signal whose default action ends the process (signal(7)'s Term and
// Core signals, the real-time ones too), but SIGKILL, which cannot be
// caught, and SIGPIPE and SIGXFSZ, which the program ignores.
std::vector<int> endingSignals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                              SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGALRM,
                              SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS};
#ifdef SIGIO
  signals.push_back(SIGIO);
#endif
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
  signals.push_back(SIGPWR);
#endif
#if defined(SIGRTMIN) && !defined(RATING_EMULATOR)
  // Left out under an emulator: qemu-user keeps the highest real-time
  // signals for itself and cannot deliver them to the program it runs.
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
#endif
  return signals;
}

// Whether `signal` had a handler, or was ignored, when the tests started (a
// sanitizer's handler, say): the seam leaves such a signal as it is.
bool takenAtStart(int signal) {
  static const std::vector<int> taken = [] {
    std::vector<int> found;
    for (int s : endingSignals()) {
      struct sigaction action;
      if (::sigaction(s, nullptr, &action) == 0 &&
          ((action.sa_flags & SA_SIGINFO) != 0 || action.sa_handler != SIG_DFL)) {
        found.push_back(s);
      }
    }
    return found;
  }();
  return std::find(taken.begin(), taken.end(), signal) != taken.end();
}
[[maybe_unused]] const bool kTakenAtStartKnown = takenAtStart(0);  // before any test runs

TEST(OutputFile, ASignalWhileWritingLeavesTheOldFileAndNoStrayFile) {
  struct Case {
    NewFileKind kind;
    int signal;
  };
  std::vector<Case> cases = {
      {NewFileKind::unnamedWherePossible, SIGTERM},
      // Where the system has unnamed files, not even a kill leaves one.
      {NewFileKind::unnamedWherePossible, SIGKILL},
  };
  for (int signal : endingSignals()) {
    if (!takenAtStart(signal)) cases.push_back({NewFileKind::named, signal});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(::strsignal(c.signal));
    SCOPED_TRACE(c.kind == NewFileKind::named ? "named" : "unnamed");
    test::TempDir dir;
    std::string target = dir.file("rating.txt");
    test::writeFile(target, "old table");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      struct rlimit noCore = {0, 0};  // the Core signals leave no core file
      ::setrlimit(RLIMIT_CORE, &noCore);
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

}  // namespace
}  // namespace rating
