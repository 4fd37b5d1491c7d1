// The output file, replaced atomically.
//
// Bytes are collected in a buffer and written in large blocks to a new file
// beside the target. commitOutputFile flushes the buffer, syncs the new file,
// checking every step, and only then renames it over the target and syncs
// the folder, so that the rename survives a power cut. On any failure the new
// file is removed and an existing target is left exactly as it was; an
// OutputFile that goes out of scope uncommitted is abandoned the same way.
//
// Where the system has unnamed files (Linux's O_TMPFILE, with /proc), the
// new file has no name until it is complete and synced; it is then linked
// under a temporary name and renamed over the target at once. A signal, or
// a kill, while it is written leaves nothing behind. Elsewhere the new file
// is named ".rating.txt.XXXXXX" from the start, and SIGINT, SIGTERM, SIGHUP
// and SIGQUIT remove it before the program ends as the signal would. Only a
// kill in the instant between naming and renaming can leave a complete new
// file behind.
//
// The new file gets the mode of the existing target without its set-user-ID
// and set-group-ID bits, and the target's owner and group as far as the user
// may set them; with no target, the mode a newly created file would get
// (0666 less the umask). When the target is a symbolic link, the file it
// points to is replaced and the link stays. A link in a sticky folder that
// others may write to (such as /tmp) is followed only when it belongs to the
// user or to the folder's owner, as the kernel's protection of such links
// has it, whether or not that protection is on.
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
  std::string tempPath;    // the new file's name; empty while it has none
  std::string buffer;      // bytes not yet written to fd
  bool unnamed = false;    // the new file has no name yet
  bool memoryOnly = false;
  bool failed = false;  // a write failed; commit will fail

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // abandons a new file that was not committed
};

enum class OutputStatus { ok, cannotOpen, cannotWrite };

// How the new file is made. The run always takes `unnamedWherePossible`;
// tests take `named` to exercise the path of systems without unnamed files.
enum class NewFileKind { unnamedWherePossible, named };

// Prepares to replace `path`. Returns cannotOpen when `path` exists but cannot
// be opened for writing (a directory, say), when it is a link that may not be
// followed, or when the new file cannot be created beside its target. Any new
// file `out` held before is abandoned first.
OutputStatus openOutputFile(const char* path, OutputFile& out,
                            NewFileKind kind = NewFileKind::unnamedWherePossible);

// Makes `out` collect its bytes in memory.
void openMemoryOutput(OutputFile& out);

// Appends bytes. Failures are remembered and reported by commitOutputFile.
void writeOutput(OutputFile& out, std::string_view bytes);

// Finishes the file and puts it in place of the target. Returns cannotWrite if
// any write, the sync, naming the new file, the close or the rename failed;
// the new file is then removed and the target left untouched. A failed sync
// of the folder after the rename is not a failure: the new table is in place.
OutputStatus commitOutputFile(OutputFile& out);

// Gives up: closes and removes the new file, if any. Safe to call twice.
void abandonOutputFile(OutputFile& out);

}  // namespace rating

#endif  // RATING_IO_OUTPUT_FILE_H_
