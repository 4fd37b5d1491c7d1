// The program's door to its own process, beside the files (io/file_system.h):
// the standard streams and the console, the signals or console events that
// end a run, the random source and the C library's memory. Nothing else in
// the program includes a platform header; process_posix.cc or
// process_windows.cc defines the functions below, whichever CMake builds for
// the target.
//
// A run that an ending signal (POSIX) or a console's Ctrl+C (Windows)
// interrupts removes its named new file first, then ends as it would have
// ended. The file side records the new file here while it has a name.
#ifndef RATING_IO_PROCESS_H_
#define RATING_IO_PROCESS_H_

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "io/hash_key.h"

namespace rating {

// Readies the standard streams and the process: binary standard output and
// error, so that every message has the same bytes on every platform, and
// write failures reported as errors rather than ending the program (a full
// disk past the file size limit, a closed pipe on standard output); and,
// where the C library lets it be said, memory the run frees given back to
// the system at once.
void preparePlatform();

// The key for hashing what a run reads: `*pinned` when given, else a fresh
// one from the system's random source (getrandom or /dev/urandom on POSIX
// systems, RtlGenRandom on Windows). Should that source fail, a mix of the
// clocks and of addresses stands in for it. A build with RATING_PIN_KEY
// defined (the benchmark's) pins one key for every run, so that instruction
// counts repeat.
HashKey randomKey(const HashKey* pinned);

// For a program that must end at once, with no memory to spare: removes the
// named new file of an OutputFile still open, as the signal handler does. It
// allocates nothing and may be called at any time.
void removeNewFileNow();

// Writes `size` bytes of `text` to standard output past the C library's
// buffers, allocating nothing. Failures are ignored.
void writeStandardOutputNow(const char* text, std::size_t size);

// Writes a message of the run to standard output. Its file names are the
// program's bytes (io/file_names.h). On a Windows console the message is
// shown as wide text, so that every name reads as it was given whatever the
// console's code page; a file or a pipe gets the bytes as they stand, as on
// every other system. Failures are ignored.
void writeMessage(std::string_view message);

// Whether `stream` is a terminal that shows colour escape codes. On Windows
// a console is switched to understand them first, where it can.
bool isColourTerminal(std::FILE* stream);

// The platform's own side, for the files of this seam and of the file seam.
namespace platform {

bool randomKey(HashKey& key);  // false when the system's source failed

// A name as the platform's file functions take it.
#ifdef _WIN32
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif

// Installs, once, what removes the pending new file when the run is
// interrupted: a handler for each ending signal that still has its default
// action, or a console control handler.
void installCleanupHandler();

// While one lives, an interruption waits (POSIX: the ending signals other
// than faults are blocked; Windows: the console handler waits for a lock),
// so that a new file is never created, named or moved in place without the
// handler knowing of it. Not nested.
struct InterruptionsHeld {
  InterruptionsHeld();
  ~InterruptionsHeld();
  InterruptionsHeld(const InterruptionsHeld&) = delete;
  InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;
};

// Records `path` as the new file an interruption removes, or forgets it;
// called with interruptions held. False when the path is too long to record.
bool setPendingFile(const NativePath& path);
void clearPendingFile();

}  // namespace platform
}  // namespace rating

#endif  // RATING_IO_PROCESS_H_
