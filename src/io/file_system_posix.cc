// The file system on POSIX systems: Linux, the BSDs and macOS.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io/file_system.h"

namespace rating {

void preparePlatform() {
  // Past a file size limit a write should fail and be reported, with the new
  // file removed, rather than end the program on the spot.
  ::signal(SIGXFSZ, SIG_IGN);
}

bool isColourTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

namespace platform {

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
  return true;
}

std::ptrdiff_t readInputFile(InputFile& file, char* buffer, std::size_t size) {
  for (;;) {
    ssize_t n = ::read(file.fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

void closeInputFile(InputFile& file) { ::close(file.fd); }

}  // namespace platform
}  // namespace rating
