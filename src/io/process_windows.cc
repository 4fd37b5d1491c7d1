// The process on Windows.
//
// The console control handler removes the named new file when the run is
// interrupted (Ctrl+C, Ctrl+Break, the console closed). It runs on a thread
// of its own. Creating the file and recording its name is one step under
// `pendingLock`, and so is moving it in place and forgetting the name; the
// handler takes the lock too, so it sees either no file or a recorded one,
// never a file it does not know of. This is what blocking the signals does
// on POSIX systems.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h:
#include <fcntl.h>
#include <io.h>
#include <ntsecapi.h>  // RtlGenRandom, in advapi32, which every program loads

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>

#include "io/file_names.h"
#include "io/file_system.h"
#include "io/process.h"

namespace rating {
namespace {

// The new file while it is written, for the console control handler.
wchar_t pendingFile[32768];
std::atomic<bool> havePendingFile{false};
SRWLOCK pendingLock = SRWLOCK_INIT;

void removePendingNow() {
  // The file was opened with FILE_SHARE_DELETE: it goes when the process
  // ends and closes it.
  if (havePendingFile.load()) ::DeleteFileW(pendingFile);
}

BOOL WINAPI removePendingFile(DWORD) {
  ::AcquireSRWLockExclusive(&pendingLock);
  removePendingNow();
  // Held on purpose: the process is ending, and no new file may start now.
  return FALSE;  // the default handler then ends the process
}

}  // namespace

void preparePlatform() {
  // Text mode would turn every "\n" of a message into CR LF, and the banner's
  // CR LF into CR CR LF.
  // A stream without a descriptor (a program started with none) is left
  // alone: the C library would end the program over the bad argument.
  for (std::FILE* stream : {stdout, stderr}) {
    if (int fd = ::_fileno(stream); fd >= 0) ::_setmode(fd, _O_BINARY);
  }
}

void removeNewFileNow() { removePendingNow(); }

void writeStandardOutputNow(const char* text, std::size_t size) {
  int fd = ::_fileno(stdout);
  if (fd >= 0) platform::writeBytes(fd, text, size);
}

void writeMessage(std::string_view message) {
  int fd = ::_fileno(stdout);
  HANDLE handle = fd >= 0 ? reinterpret_cast<HANDLE>(::_get_osfhandle(fd)) : INVALID_HANDLE_VALUE;
  DWORD mode = 0;
  std::optional<std::u16string> text;
  if (handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode))
    text = utf16FromUtf8(message);
  if (!text) {
    std::fwrite(message.data(), 1, message.size(), stdout);
    return;
  }
  // A console: wide text, which it shows as it is, whatever its code page.
  // A few thousand characters at a time (the consoles of Windows 7 and
  // earlier refuse a write of more than about 64 KB), a surrogate pair never
  // split between two writes.
  std::fflush(stdout);
  std::wstring wide(text->begin(), text->end());
  for (std::size_t done = 0; done < wide.size();) {
    std::size_t size = std::min<std::size_t>(wide.size() - done, 4096);
    if (done + size < wide.size() && IS_HIGH_SURROGATE(wide[done + size - 1])) --size;
    DWORD written = 0;
    if (!::WriteConsoleW(handle, wide.data() + done, static_cast<DWORD>(size), &written, nullptr) ||
        written == 0)
      return;
    done += written;
  }
}

bool isColourTerminal(std::FILE* stream) {
  int fd = ::_fileno(stream);
  if (fd < 0) return false;
  HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode)) return false;
  if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
  // Consoles before Windows 10 do not understand escape codes: no colour.
  return ::SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

namespace platform {

bool randomKey(HashKey& key) {
  return ::RtlGenRandom(key.data(), static_cast<ULONG>(sizeof key)) != FALSE;
}

void installCleanupHandler() {
  static bool installed = false;
  if (!installed) installed = ::SetConsoleCtrlHandler(removePendingFile, TRUE) != 0;
}

InterruptionsHeld::InterruptionsHeld() { ::AcquireSRWLockExclusive(&pendingLock); }

InterruptionsHeld::~InterruptionsHeld() { ::ReleaseSRWLockExclusive(&pendingLock); }

bool setPendingFile(const NativePath& path) {
  if (path.size() >= sizeof pendingFile / sizeof pendingFile[0]) return false;
  havePendingFile.store(false);
  path.copy(pendingFile, path.size());
  pendingFile[path.size()] = L'\0';
  havePendingFile.store(true);
  return true;
}

void clearPendingFile() { havePendingFile.store(false); }

}  // namespace platform
}  // namespace rating
