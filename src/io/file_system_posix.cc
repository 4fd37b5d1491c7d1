// The file system on POSIX systems: Linux, the BSDs and macOS.
//
// The output file is replaced atomically. Bytes are collected in a buffer and
// written in large blocks to a new file beside the target; commit syncs it,
// checking every step, and only then renames it over the target and syncs
// the folder. Where the system has unnamed files (Linux's O_TMPFILE, with
// /proc) the new file has no name until it is complete; elsewhere it is named
// ".rating.txt.XXXXXX" from the start and a signal handler removes it.
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/param.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "io/file_system.h"
#include "io/process.h"

namespace rating {
namespace {

// The new file's name while it has one, whatever the target is called: a
// target with a long name must not make it longer than a name may be.
constexpr char kTempPrefix[] = ".rating.txt.";

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Whether the link at `link`, whose status is `st`, may be followed: not
// when it lies in a sticky folder that others may write to and belongs
// neither to the user nor to the folder's owner. Anyone may plant a link
// in such a folder, and following it would let them choose which of the
// user's files is replaced.
bool mayFollow(const std::string& link, const struct stat& st) {
  struct stat folder;
  if (::stat(directoryOf(link).c_str(), &folder) != 0) return false;
  bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || st.st_uid == ::geteuid() || st.st_uid == folder.st_uid;
}

// The most links in a row that the system follows in a path: 40 in Linux
// (its MAXSYMLINKS, which the C library's header gives as 20), the system's
// own count elsewhere (32 in macOS).
int linksFollowed() {
#if defined(__linux__)
  return 40;
#else
  long limit = ::sysconf(_SC_SYMLOOP_MAX);
  if (limit > 0) return static_cast<int>(limit);
#ifdef MAXSYMLINKS
  return MAXSYMLINKS;
#else
  return 32;
#endif
#endif
}

// Follows symbolic links from `path` to the file that is really replaced,
// as many as the system would follow. A link that points nowhere yields the
// path it names, so that the file is created where the link points, as a
// plain open for writing would. Nothing when a link may not be followed or
// the links are more than the system follows (they may go round in a loop).
std::optional<std::string> resolveTarget(const std::string& path) {
  std::string current = path;
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    if (hops == linksFollowed() || !mayFollow(current, st)) return std::nullopt;
    std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return std::nullopt;
    std::string next(link.data(), static_cast<std::size_t>(n));
    if (next.empty() || next[0] != '/') {
      std::size_t slash = current.rfind('/');
      if (slash != std::string::npos) next = current.substr(0, slash + 1) + next;
    }
    current = next;
  }
}

mode_t currentUmask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Six characters that make a new name each time they are asked for.
std::string uniqueSuffix() {
  static unsigned long counter = 0;
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned long long x = (static_cast<unsigned long long>(::getpid()) << 20) ^
                         reinterpret_cast<std::uintptr_t>(&counter) ^ (++counter * 0x9E3779B9ull);
  x ^= static_cast<unsigned long long>(::time(nullptr)) * 0xBF58476D1CE4E5B9ull;
  std::string s(6, 'a');
  for (char& c : s) {
    c = kChars[x % 62];
    x = x / 62 + 0x2545F4914F6CDD1Dull * (x & 0xFF);
  }
  return s;
}

// The unnamed new file, in the folder `directory`, or -1 where the system
// has none or could not name it later through /proc. A file without a name
// goes with the process, however the process ends: a signal handler can
// remove a named file only for the signals that can be caught, so a kill
// (SIGKILL, the out-of-memory killer), a crash with a handler of a sanitizer
// or debugger first, or a power cut would leave a named one behind.
int openUnnamed(const std::string& directory) {
#ifdef O_TMPFILE
  if (::access("/proc/self/fd", X_OK) != 0) return -1;
  return ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#else
  (void)directory;
  return -1;
#endif
}

// Gives the unnamed file `fd` a temporary name in `directory`, with the
// signals held, so that a signal cannot leave the name behind unknown to the
// handler.
bool nameUnnamed(int fd, const std::string& directory, std::string& tempPath) {
  char source[64];
  std::snprintf(source, sizeof source, "/proc/self/fd/%d", fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = directory + "/" + kTempPrefix + uniqueSuffix();
    if (!platform::setPendingFile(candidate)) return false;
    if (::linkat(AT_FDCWD, source, AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      tempPath = candidate;
      return true;
    }
    platform::clearPendingFile();
    if (errno != EEXIST) return false;
  }
  return false;
}

// Puts what was written to `fd` on disk. In macOS fsync only hands the data
// to the drive, which may hold it in its cache across a power cut;
// F_FULLFSYNC asks the drive to write it. Some file systems refuse that
// (network ones, FAT): fsync then does what can be done.
int syncToDisk(int fd) {
#if defined(__APPLE__) && defined(F_FULLFSYNC)
  if (::fcntl(fd, F_FULLFSYNC) == 0) return 0;
#endif
  return ::fsync(fd);
}

// Syncs the folder so that the rename in it is on disk. Best effort: the
// rename has happened whatever this says.
void syncDirectory(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  syncToDisk(fd);
  ::close(fd);
}

// What the new file takes of the target it replaces: the target's mode,
// owner and group, or with no target the mode a newly created file gets.
struct TargetFile {
  bool existing = false;
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
};

// Whether `target`, the file that `path` leads to, may be replaced, and what
// of it the new file takes; nothing when it may not.
std::optional<TargetFile> examineTarget(const char* path, const std::string& target) {
  TargetFile file;
  file.mode = 0666 & ~currentUmask();
  struct stat st;
  // Only a plain file is replaced, and anything else is refused unopened: a
  // reader waiting on a FIFO would take an open and close for the end of
  // the data, and opening a device may do something of its own.
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return std::nullopt;
  // An existing target must be writable, as an overwrite in place would need.
  // O_NONBLOCK keeps a FIFO that was put in its place since the check above
  // from stalling the run. The path is opened as given, and what was opened
  // must be the target the links were followed to: a link swapped in since
  // then is not followed either.
  int probe = ::open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (probe < 0) {
    if (errno == ENOENT) return file;
    return std::nullopt;
  }
  struct stat resolved;
  bool same = ::fstat(probe, &st) == 0 && ::stat(target.c_str(), &resolved) == 0 &&
              st.st_dev == resolved.st_dev && st.st_ino == resolved.st_ino;
  ::close(probe);
  if (!same || !S_ISREG(st.st_mode)) return std::nullopt;
  // Set-user-ID and set-group-ID bits are never passed on to a new file.
  file.mode = st.st_mode & 01777;
  file.existing = true;
  file.owner = st.st_uid;
  file.group = st.st_gid;
  return file;
}

// Creates the new file in `directory`: unnamed where the system has such
// files and `kind` allows, else named and recorded for the signal handler.
// Sets out.fd, and out.unnamed or out.tempPath; false when it cannot.
bool createNewFile(const std::string& directory, NewFileKind kind, OutputFile& out) {
  platform::installCleanupHandler();
  int fd = kind == NewFileKind::unnamedWherePossible ? openUnnamed(directory) : -1;
  if (fd >= 0) {
    out.unnamed = true;
    out.fd = fd;
    return true;
  }
  std::string pattern = directory + "/" + kTempPrefix + "XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  platform::InterruptionsHeld held;
  fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  if (!platform::setPendingFile(temp.data())) {
    ::close(fd);
    ::unlink(temp.data());
    return false;
  }
  out.tempPath = temp.data();
  out.fd = fd;
  return true;
}

}  // namespace

namespace platform {

bool writeBytes(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool openInputFile(const char* path, InputFile& file) {
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  file.fd = fd;
  if (S_ISREG(st.st_mode) && st.st_size >= 0) file.size = static_cast<std::uint64_t>(st.st_size);
  return true;
}

std::ptrdiff_t readInputFile(InputFile& file, char* buffer, std::size_t size) {
  for (;;) {
    ssize_t n = ::read(file.fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

void closeInputFile(InputFile& file) { ::close(file.fd); }

OutputStatus openOutputFile(const char* path, OutputFile& out, NewFileKind kind) {
  std::optional<std::string> target = resolveTarget(path);
  if (!target) return OutputStatus::cannotOpen;
  out.targetPath = *target;
  std::optional<TargetFile> replaced = examineTarget(path, out.targetPath);
  if (!replaced) return OutputStatus::cannotOpen;
  if (!createNewFile(directoryOf(out.targetPath), kind, out)) return OutputStatus::cannotOpen;
  // The owner and group of the file replaced, as far as the user may set
  // them: root gives the file back to its owner, others keep the group where
  // they belong to it, and otherwise what a new file of theirs gets.
  if (replaced->existing && ::fchown(out.fd, replaced->owner, replaced->group) != 0 &&
      ::fchown(out.fd, static_cast<uid_t>(-1), replaced->group) != 0) {
    // Nothing more may be set; the file stays the user's own.
  }
  if (::fchmod(out.fd, replaced->mode) != 0) {
    platform::abandonOutputFile(out);
    return OutputStatus::cannotOpen;
  }
  return OutputStatus::ok;
}

OutputStatus commitOutputFile(OutputFile& out) {
  bool ok = !out.failed && syncToDisk(out.fd) == 0;
  std::string directory = directoryOf(out.targetPath);
  // From naming the file to renaming it the clean-up signals wait, so that
  // neither name is left behind by them.
  InterruptionsHeld held;
  if (ok && out.unnamed) {
    ok = nameUnnamed(out.fd, directory, out.tempPath);
    if (ok) out.unnamed = false;
  }
  // close is checked too: some file systems report write errors only there.
  ok = (::close(out.fd) == 0) && ok;
  out.fd = -1;
  if (ok && ::rename(out.tempPath.c_str(), out.targetPath.c_str()) == 0) {
    clearPendingFile();
    out.tempPath.clear();
    syncDirectory(directory);
    return OutputStatus::ok;
  }
  platform::abandonOutputFile(out);
  return OutputStatus::cannotWrite;
}

void abandonOutputFile(OutputFile& out) {
  if (out.fd >= 0) ::close(out.fd);
  out.fd = -1;
  out.unnamed = false;
  if (!out.tempPath.empty()) {
    ::unlink(out.tempPath.c_str());
    clearPendingFile();
  }
  out.tempPath.clear();
}

}  // namespace platform
}  // namespace rating
