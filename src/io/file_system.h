// The program's door to the files of the operating system; its door to the
// process itself (the standard streams, the console, signals, the random
// key) is io/process.h. Nothing else in the program includes a platform
// header.
//
// A FileSystem says where files live. With `memory` null they are the
// platform's files; otherwise they are the entries of a MemoryFiles map, name
// to bytes, that tests and the whole-run fuzz target use in place of a disk.
// The functions below consult it and go either to the map or to the
// platform's own functions, which file_system_posix.cc or
// file_system_windows.cc defines; CMake builds the one that fits the target.
//
// Files are byte files on every platform: nothing is translated on the way
// in or out, so the same input gives the same bytes everywhere. Names are
// bytes too: on Windows, UTF-8 (io/file_names.h).
//
// The output file is replaced atomically. Its bytes go to a new file beside
// the target, which commitOutputFile flushes to disk, checking every step,
// and only then puts in place of the target in one step. On any failure the
// new file is removed and an existing target is left exactly as it was; an
// OutputFile that goes uncommitted is abandoned the same way, and so is the
// new file of a run that a signal or a console's Ctrl+C ends. An existing
// target that may not be written (read-only, a directory) is refused, and so
// is one that is not a plain file (a FIFO, a device), without being opened.
// On Windows a target that another process holds open is waited for, about a
// second at the check and again at the replacement, before it is given up.
//
// On POSIX systems the new file gets the mode of the existing target without
// its set-user-ID and set-group-ID bits, and the target's owner and group as
// far as the user may set them; with no target, the mode a newly created file
// would get (0666 less the umask). When the target is a symbolic link, the
// file it points to is replaced and the link stays; a chain of links is
// followed as far as the system follows one (40 links in Linux) and refused
// beyond. A link in a sticky folder
// that others may write to (such as /tmp) is followed only when it belongs to
// the user or to the folder's owner, as the kernel's protection of such links
// has it, whether or not that protection is on. Where the system has unnamed
// files (Linux's O_TMPFILE, with /proc), the new file has no name until it is
// complete and synced. The new file and the folder are synced with
// F_FULLFSYNC in macOS, where fsync leaves the data in the drive's cache.
//
// In memory, the committed bytes become the target's entry of the map.
#ifndef RATING_IO_FILE_SYSTEM_H_
#define RATING_IO_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "io/hash_key.h"

namespace rating {

// Files held in memory, by name.
using MemoryFiles = std::map<std::string, std::string, std::less<>>;

// A plain struct, not an interface with a class for each side: the only
// other side is memory, which tests and the whole-run fuzz target use, and
// a pointer to a map says that in one field.
struct FileSystem {
  MemoryFiles* memory = nullptr;  // null: the platform's files
  // The key a run hashes names with, which goes with the files it reads.
  // Null: each run takes a fresh key from the system's random source
  // (randomKey, io/process.h). Tests and fuzz targets pin one here, so that
  // their runs repeat exactly.
  const HashKey* pinnedKey = nullptr;
};

// A file open for reading: a platform descriptor, or bytes in memory. It is
// closed when the object goes, or earlier by closeInputFile.
struct InputFile {
  int fd = -1;                // the platform's descriptor, -1 for none
  std::string_view memory;    // the bytes of a file held in memory
  std::size_t memoryPos = 0;  // how many of them have been read
  bool inMemory = false;
  // The size the system gave for the file when it was opened (a plain
  // file's; none for a pipe or a device), and how many bytes have been read
  // since. A file may still grow or shrink: the size foretells, it does not
  // bound.
  std::optional<std::uint64_t> size;
  std::uint64_t bytesRead = 0;

  InputFile() = default;
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  ~InputFile();
};

// The new file that replaces a target when committed.
struct OutputFile {
  int fd = -1;             // the new file on disk
  std::string targetPath;  // the file that is replaced on commit
  std::string tempPath;    // the new file's name; empty while it has none
  // Bytes not yet written to fd, then room: `used` of its `capacity` bytes
  // are the file's. It is not filled before use, so that the room a short
  // table does not reach costs nothing.
  std::unique_ptr<char[]> buffer;
  std::size_t capacity = 0;
  std::size_t used = 0;
  std::size_t flushAt = SIZE_MAX;  // written to fd once `used` reaches this
  MemoryFiles* memory = nullptr;   // the map that receives a memory file
  bool unnamed = false;            // the new file has no name yet
  bool failed = false;             // a write failed; commit will fail

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // abandons a new file that was not committed
};

enum class OutputStatus { ok, cannotOpen, cannotWrite };

// How the new file is made. The run always takes `unnamedWherePossible`;
// tests take `named` to exercise the path of systems without unnamed files.
enum class NewFileKind { unnamedWherePossible, named };

// Opens `path` for reading; others may read it but not write it meanwhile.
// A missing file, a directory or a file that cannot be read gives false and
// leaves `file` closed.
bool openInputFile(const FileSystem& files, const char* path, InputFile& file);

// Makes `file` read the bytes of `text`, which must outlive it.
void openMemoryInputFile(std::string_view text, InputFile& file);

// Reads up to `size` bytes into `buffer`: the count read, 0 at the end of the
// file or when the file is not open, -1 after a read error.
std::ptrdiff_t readInputFile(InputFile& file, char* buffer, std::size_t size);

// Closes the file, if open. Safe to call twice.
void closeInputFile(InputFile& file);

// How many bytes are left to read, by the size the file had when it was
// opened; none when the system gave no size.
std::optional<std::uint64_t> inputBytesLeft(const InputFile& file);

// Prepares to replace `path`. Returns cannotOpen when `path` exists but cannot
// be opened for writing (a directory, a read-only file), when it is a link
// that may not be followed, or when the new file cannot be created beside its
// target. Any new file `out` held before is abandoned first.
OutputStatus openOutputFile(const FileSystem& files, const char* path, OutputFile& out,
                            NewFileKind kind = NewFileKind::unnamedWherePossible);

// Appends bytes. Failures are remembered and reported by commitOutputFile.
void writeOutput(OutputFile& out, std::string_view bytes);

// Makes room for `size` bytes at the end of the output in `out.buffer`:
// only growOutputRoom, called when there is too little, touches the system.
void growOutputRoom(OutputFile& out, std::size_t size);
void flushOutput(OutputFile& out);

// Room for up to `size` bytes after the bytes appended so far, to be written
// in place and then kept with keepOutput; good until the next call on `out`.
// A line of the table is made there, with no copy of it made elsewhere.
inline char* outputRoom(OutputFile& out, std::size_t size) {
  if (out.capacity - out.used < size) growOutputRoom(out, size);
  return out.buffer.get() + out.used;
}

// Appends the first `length` bytes of the room that outputRoom gave last
// (at most its `size`). Failures are remembered as writeOutput's are.
inline void keepOutput(OutputFile& out, std::size_t length) {
  out.used += length;
  if (out.used >= out.flushAt) flushOutput(out);
}

// Finishes the file and puts it in place of the target. Returns cannotWrite if
// any write, the flush to disk, naming the new file, the close or the
// replacement failed; the new file is then removed and the target left
// untouched.
OutputStatus commitOutputFile(OutputFile& out);

// Gives up: closes and removes the new file, if any. Safe to call twice.
void abandonOutputFile(OutputFile& out);

// The platform's own functions behind the ones above, for files on disk. Only
// the files of this seam call them.
namespace platform {
bool openInputFile(const char* path, InputFile& file);  // sets file.size for a plain file
std::ptrdiff_t readInputFile(InputFile& file, char* buffer, std::size_t size);
void closeInputFile(InputFile& file);
OutputStatus openOutputFile(const char* path, OutputFile& out, NewFileKind kind);  // `out` reset
bool writeBytes(int fd, const char* data, std::size_t size);  // all of them, or false
OutputStatus commitOutputFile(OutputFile& out);               // every byte already written
void abandonOutputFile(OutputFile& out);
}  // namespace platform

}  // namespace rating

#endif  // RATING_IO_FILE_SYSTEM_H_
