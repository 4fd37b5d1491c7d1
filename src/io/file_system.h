// The program's one door to the operating system: files, the standard
// streams and the console. Nothing else in the program includes a platform
// header; everything it needs from the platform is declared here.
//
// A FileSystem says where files live. With `memory` null they are the
// platform's files; otherwise they are the entries of a MemoryFiles map, name
// to bytes, that tests and the whole-run fuzz target use in place of a disk.
// The functions below consult it and go either to the map or to the
// platform's own functions, which file_system_posix.cc or
// file_system_windows.cc defines; CMake builds the one that fits the target.
//
// Files are byte files on every platform: nothing is translated on the way
// in or out, so the same input gives the same bytes everywhere.
#ifndef RATING_IO_FILE_SYSTEM_H_
#define RATING_IO_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace rating {

// Files held in memory, by name.
using MemoryFiles = std::map<std::string, std::string, std::less<>>;

struct FileSystem {
  MemoryFiles* memory = nullptr;  // null: the platform's files
};

// A file open for reading: a platform descriptor, or bytes in memory. It is
// closed when the object goes, or earlier by closeInputFile.
struct InputFile {
  int fd = -1;                // the platform's descriptor, -1 for none
  std::string_view memory;    // the bytes of a file held in memory
  std::size_t memoryPos = 0;  // how many of them have been read
  bool inMemory = false;

  InputFile() = default;
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  ~InputFile();
};

// Opens `path` for reading; others may read it but not write it meanwhile.
// A missing file, a directory or a file that cannot be read gives false and
// leaves `file` closed.
bool openInputFile(const FileSystem& files, const char* path, InputFile& file);

// Makes `file` read the bytes of `text`, which must outlive it.
void openMemoryInputFile(std::string_view text, InputFile& file);

// Reads up to `size` bytes into `buffer`: the count read, 0 at the end of the
// file, -1 after a read error.
std::ptrdiff_t readInputFile(InputFile& file, char* buffer, std::size_t size);

// Closes the file, if open. Safe to call twice.
void closeInputFile(InputFile& file);

// Readies the standard streams and the process: binary standard output and
// error, so that every message has the same bytes on every platform, and
// write failures reported as errors rather than ending the program.
void preparePlatform();

// Whether `stream` is a terminal that shows colour escape codes. On Windows
// a console is switched to understand them first, where it can.
bool isColourTerminal(std::FILE* stream);

// The platform's own functions behind the ones above, for files on disk. Only
// the files of this seam call them.
namespace platform {
bool openInputFile(const char* path, InputFile& file);
std::ptrdiff_t readInputFile(InputFile& file, char* buffer, std::size_t size);
void closeInputFile(InputFile& file);
}  // namespace platform

}  // namespace rating

#endif  // RATING_IO_FILE_SYSTEM_H_
