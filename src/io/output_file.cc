#include "io/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace rating {
namespace {

// Written once this much has been collected: few system calls, bounded memory.
constexpr std::size_t kWriteBlockSize = 256 * 1024;

// Follows symbolic links from `path` to the file that is really replaced. A
// link that points nowhere yields the path it names, so that the file is
// created where the link points, as a plain open for writing would.
std::string resolveTarget(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return current;
    std::string next(link.data(), static_cast<std::size_t>(n));
    if (next.empty() || next[0] != '/') {
      std::size_t slash = current.rfind('/');
      if (slash != std::string::npos) next = current.substr(0, slash + 1) + next;
    }
    current = next;
  }
  return current;
}

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

mode_t currentUmask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

bool writeAll(int fd, const char* data, std::size_t size) {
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

void flushBuffer(OutputFile& out) {
  if (out.memoryOnly || out.buffer.empty()) return;
  if (!out.failed && !writeAll(out.fd, out.buffer.data(), out.buffer.size())) out.failed = true;
  out.buffer.clear();
}

}  // namespace

OutputStatus openOutputFile(const char* path, OutputFile& out) {
  out = OutputFile{};
  out.targetPath = resolveTarget(path);

  mode_t mode = 0666 & ~currentUmask();
  // An existing target must be writable, as an overwrite in place would need.
  // O_NONBLOCK keeps a FIFO in the way from stalling the run.
  int probe = ::open(out.targetPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (probe >= 0) {
    struct stat st;
    bool regular = ::fstat(probe, &st) == 0 && S_ISREG(st.st_mode);
    ::close(probe);
    if (!regular) return OutputStatus::cannotOpen;
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return OutputStatus::cannotOpen;
  }

  std::string name = out.targetPath.substr(out.targetPath.rfind('/') + 1);
  std::string pattern = directoryOf(out.targetPath) + "/." + name + ".XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return OutputStatus::cannotOpen;
  out.tempPath = temp.data();
  out.fd = fd;
  if (::fchmod(fd, mode) != 0) {
    abandonOutputFile(out);
    return OutputStatus::cannotOpen;
  }
  out.buffer.reserve(kWriteBlockSize);
  return OutputStatus::ok;
}

void openMemoryOutput(OutputFile& out) {
  out = OutputFile{};
  out.memoryOnly = true;
}

void writeOutput(OutputFile& out, std::string_view bytes) {
  out.buffer.append(bytes);
  if (out.buffer.size() >= kWriteBlockSize) flushBuffer(out);
}

OutputStatus commitOutputFile(OutputFile& out) {
  if (out.memoryOnly) return OutputStatus::ok;
  flushBuffer(out);
  bool ok = !out.failed && ::fsync(out.fd) == 0;
  // close is checked too: some file systems report write errors only there.
  ok = (::close(out.fd) == 0) && ok;
  out.fd = -1;
  if (ok && ::rename(out.tempPath.c_str(), out.targetPath.c_str()) == 0) {
    out.tempPath.clear();
    return OutputStatus::ok;
  }
  abandonOutputFile(out);
  return OutputStatus::cannotWrite;
}

void abandonOutputFile(OutputFile& out) {
  if (out.fd >= 0) ::close(out.fd);
  out.fd = -1;
  if (!out.tempPath.empty()) ::unlink(out.tempPath.c_str());
  out.tempPath.clear();
  out.buffer.clear();
}

}  // namespace rating
