// The output file, replaced atomically.
//
// Bytes are collected in a buffer and written in large blocks to a new file
// beside the target. commitOutputFile flushes the buffer, syncs and closes the
// new file, checking every step, and only then renames it over the target. On
// any failure the new file is removed and an existing target is left exactly
// as it was.
//
// The new file gets the mode of the existing target, or, when there is none,
// the mode a newly created file would get (0666 less the umask). When the
// target is a symbolic link, the file it points to is replaced and the link
// stays.
//
// An OutputFile opened with openMemoryOutput writes nothing to disk: all its
// bytes stay in `buffer`, for callers that want the content in memory.
#ifndef RATING_IO_OUTPUT_FILE_H_
#define RATING_IO_OUTPUT_FILE_H_

#include <string>
#include <string_view>

namespace rating {

struct OutputFile {
  int fd = -1;             // the new file; -1 for a memory output
  std::string targetPath;  // the file that is replaced on commit
  std::string tempPath;    // the new file while it is written
  std::string buffer;      // bytes not yet written to fd
  bool memoryOnly = false;
  bool failed = false;  // a write failed; commit will fail
};

enum class OutputStatus { ok, cannotOpen, cannotWrite };

// Prepares to replace `path`. Returns cannotOpen when `path` exists but cannot
// be opened for writing (a directory, say) or when the new file cannot be
// created beside it.
OutputStatus openOutputFile(const char* path, OutputFile& out);

// Makes `out` collect its bytes in memory.
void openMemoryOutput(OutputFile& out);

// Appends bytes. Failures are remembered and reported by commitOutputFile.
void writeOutput(OutputFile& out, std::string_view bytes);

// Finishes the file and puts it in place of the target. Returns cannotWrite if
// any write, the sync, the close or the rename failed; the new file is then
// removed and the target left untouched.
OutputStatus commitOutputFile(OutputFile& out);

// Gives up: closes and removes the new file, if any.
void abandonOutputFile(OutputFile& out);

}  // namespace rating

#endif  // RATING_IO_OUTPUT_FILE_H_
