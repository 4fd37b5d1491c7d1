// The file system on Windows.
//
// Files are opened through the C library's descriptors in binary mode, so
// that a byte 0x1A or a CR LF passes as it is. Names come from the command
// line in UTF-16, are carried as UTF-8 (io/file_names.h) and turned back into
// UTF-16 for the wide-character calls, so that any name Windows can hold
// opens. The new rating file is written beside the old one and moved over it
// with MoveFileExW once it is complete and flushed to disk; rename does not
// replace an existing file here.
//
// Another program may hold rating.txt open for a moment (a virus scanner
// looks at every new or changed file; an editor or a viewer may keep it
// open). The check that it may be replaced and the move over it are tried
// again for about a second while Windows says the file is in use: the one
// place where the program tries anything twice.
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
#include <optional>
#include <string>

#include "io/file_names.h"
#include "io/file_system.h"
#include "io/process.h"

namespace rating {
namespace {

// The name as the wide-character calls take it; empty when the bytes are no
// UTF-8 name, which no file has.
std::wstring widen(const std::string& name) {
  std::optional<std::u16string> wide = utf16FromUtf8(name);
  if (!wide) return {};
  return std::wstring(wide->begin(), wide->end());
}

// Whether a call failed because another process has the file open: it was
// opened without sharing what this call asks (ERROR_SHARING_VIOLATION), part
// of it is locked (ERROR_LOCK_VIOLATION), or, for ERROR_ACCESS_DENIED, a
// rename over a file that is open at all, or a file whose deletion waits for
// its last handle to close. A read-only file and a folder give
// ERROR_ACCESS_DENIED too, but they are refused before any call that could
// give it; what else gives it (a file the user may not write) is tried again
// in vain, and refused a second later.
bool heldByAnother(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED;
}

// How long a held rating.txt is waited for, at each of the two steps, and
// how long between two tries.
constexpr ULONGLONG kHeldWaitMilliseconds = 1000;
constexpr DWORD kHeldRetryMilliseconds = 20;

// Waits before the next try, unless the time since `start` is up.
bool waitForAnotherTry(ULONGLONG start) {
  if (::GetTickCount64() - start >= kHeldWaitMilliseconds) return false;
  ::Sleep(kHeldRetryMilliseconds);
  return true;
}

enum class TargetState { replaceable, refused, held };

// Whether an existing target may be replaced: a plain file that may be
// written, as an overwrite in place would need. A missing one may be made.
TargetState checkTarget(const std::wstring& target) {
  DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return TargetState::replaceable;
    return heldByAnother(error) ? TargetState::held : TargetState::refused;
  }
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
    return TargetState::refused;
  HANDLE probe = ::CreateFileW(target.c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE)
    return heldByAnother(::GetLastError()) ? TargetState::held : TargetState::refused;
  ::CloseHandle(probe);
  return TargetState::replaceable;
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
  if ((st.st_mode & _S_IFREG) && st.st_size >= 0)
    file.size = static_cast<std::uint64_t>(st.st_size);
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

  TargetState state = checkTarget(target);
  for (ULONGLONG start = ::GetTickCount64();
       state == TargetState::held && waitForAnotherTry(start);) {
    state = checkTarget(target);
  }
  if (state != TargetState::replaceable) return OutputStatus::cannotOpen;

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
  std::wstring temp = widen(out.tempPath);
  std::wstring target = widen(out.targetPath);
  for (ULONGLONG start = ::GetTickCount64(); ok;) {
    DWORD error = 0;
    {
      // Moved and forgotten in one step: Ctrl+C meanwhile waits, and then
      // finds the new table in place and nothing to remove.
      InterruptionsHeld held;
      if (::MoveFileExW(temp.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
        clearPendingFile();
        out.tempPath.clear();
        return OutputStatus::ok;
      }
      error = ::GetLastError();
    }
    // The wait is not under the lock: Ctrl+C meanwhile removes the new file.
    ok = heldByAnother(error) && waitForAnotherTry(start);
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
}

}  // namespace platform
}  // namespace rating
