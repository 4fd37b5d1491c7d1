// The file system on Windows.
//
// Files are opened through the C library's descriptors in binary mode, so
// that a byte 0x1A or a CR LF passes as it is. Names come from the command
// line in the ANSI code page and are widened for the wide-character calls.
// The new rating file is written beside the old one and moved over it with
// MoveFileExW once it is complete and flushed to disk; rename does not replace
// an existing file here.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h:
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "io/file_system.h"
#include "io/process.h"

namespace rating {
namespace {

// The name in the ANSI code page, as the command line gave it, widened; empty
// when it cannot be converted.
std::wstring widen(const std::string& name) {
  if (name.empty()) return {};
  int n = ::MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), wide.data(), n);
  return wide;
}

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1);
}

}  // namespace

namespace platform {

bool writeBytes(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    unsigned chunk = size < (1u << 30) ? static_cast<unsigned>(size) : (1u << 30);
    int n = ::_write(fd, data, chunk);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool openInputFile(const char* path, InputFile& file) {
  std::wstring wide = widen(path);
  if (wide.empty()) return false;
  int fd = -1;
  // Others may read the file meanwhile, but not write it.
  if (::_wsopen_s(&fd, wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYWR, 0) != 0)
    return false;
  struct _stat64 st;
  if (::_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFDIR)) {
    ::_close(fd);
    return false;
  }
  file.fd = fd;
  return true;
}

std::ptrdiff_t readInputFile(InputFile& file, char* buffer, std::size_t size) {
  unsigned chunk = size < (1u << 30) ? static_cast<unsigned>(size) : (1u << 30);
  return ::_read(file.fd, buffer, chunk);
}

void closeInputFile(InputFile& file) { ::_close(file.fd); }

// Windows has no unnamed files: the new file is named from the start, and
// the console control handler removes it when the run is interrupted.
OutputStatus openOutputFile(const char* path, OutputFile& out, NewFileKind) {
  out.targetPath = path;
  std::wstring target = widen(out.targetPath);
  if (target.empty()) return OutputStatus::cannotOpen;

  // An existing target must be a plain file that may be written, as an
  // overwrite in place would need: a read-only one is refused.
  DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
      return OutputStatus::cannotOpen;
    HANDLE probe = ::CreateFileW(target.c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return OutputStatus::cannotOpen;
    ::CloseHandle(probe);
  } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
    return OutputStatus::cannotOpen;
  }

  // The new file: a fresh name beside the target, never an existing file.
  std::string name = out.targetPath.substr(directoryOf(out.targetPath).size());
  std::string prefix = directoryOf(out.targetPath) + "." + name + "." +
                       std::to_string(::GetCurrentProcessId()) + ".";
  installCleanupHandler();
  HANDLE handle = INVALID_HANDLE_VALUE;
  {
    InterruptionsHeld held;
    for (unsigned attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
      out.tempPath = prefix + std::to_string(::GetTickCount() + attempt);
      std::wstring temp = widen(out.tempPath);
      if (temp.empty() || !setPendingFile(temp)) break;
      handle = ::CreateFileW(temp.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle == INVALID_HANDLE_VALUE) {
        clearPendingFile();  // never someone else's file
        if (::GetLastError() != ERROR_FILE_EXISTS) break;
      }
    }
  }
  if (handle == INVALID_HANDLE_VALUE) {
    out.tempPath.clear();
    return OutputStatus::cannotOpen;
  }
  int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
  if (fd < 0) {
    ::CloseHandle(handle);
    platform::abandonOutputFile(out);
    return OutputStatus::cannotOpen;
  }
  out.fd = fd;
  return OutputStatus::ok;
}

OutputStatus commitOutputFile(OutputFile& out) {
  HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(out.fd));
  bool ok = !out.failed && ::FlushFileBuffers(handle) != 0;
  ok = (::_close(out.fd) == 0) && ok;
  out.fd = -1;
  if (ok) {
    // Moved and forgotten in one step: Ctrl+C meanwhile waits, and then
    // finds the new table in place and nothing to remove.
    InterruptionsHeld held;
    if (::MoveFileExW(widen(out.tempPath).c_str(), widen(out.targetPath).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
      clearPendingFile();
      out.tempPath.clear();
      return OutputStatus::ok;
    }
  }
  platform::abandonOutputFile(out);
  return OutputStatus::cannotWrite;
}

void abandonOutputFile(OutputFile& out) {
  if (out.fd >= 0) ::_close(out.fd);
  out.fd = -1;
  InterruptionsHeld held;
  if (!out.tempPath.empty()) ::DeleteFileW(widen(out.tempPath).c_str());
  clearPendingFile();
  out.tempPath.clear();
  out.buffer.clear();
}

}  // namespace platform
}  // namespace rating
