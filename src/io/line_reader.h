// Line-by-line reading of text files: the configuration file and both turn
// reports go through here.
//
// A line ends at CR LF, at a lone LF or at a lone CR; exactly one line end is
// consumed per line. A line holds at most kMaxLineLength bytes: a longer line
// is cut to its first kMaxLineLength bytes and reading resumes at the start of
// the next line. Bytes are bytes: NUL and bytes above 127 are ordinary text.
//
// The reader buffers its input and never seeks, so it reads pipes as well as
// regular files. It reads through the file system seam, so the same reader
// reads a file on disk, a file of a MemoryFiles map or a block of memory. It
// holds its file and its buffer until it goes or is closed.
#ifndef RATING_IO_LINE_READER_H_
#define RATING_IO_LINE_READER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "io/file_system.h"

namespace rating {

// The longest line, in bytes, that any file of the program may hold.
inline constexpr std::size_t kMaxLineLength = 255;

// The one line buffer of a run: the text of the line read last. A line that
// lies whole in the reader's buffer is not copied: `view` then points at it
// there, and its text stays valid while that reader is open and reads no
// further. Other lines are copied into `bytes`, followed by a terminator.
struct LineBuffer {
  std::array<char, kMaxLineLength + 1> bytes{};
  std::size_t length = 0;
  const char* view = nullptr;  // the text in the reader's buffer; null: in bytes

  std::string_view text() const { return {view ? view : bytes.data(), length}; }
};

// The size of a reader's buffer: large enough that a report of hundreds of
// megabytes costs few system calls.
inline constexpr std::size_t kReadBufferSize = 256 * 1024;

struct LineReader {
  InputFile file;
  const char* data = nullptr;  // bytes not yet consumed start at data[pos]
  std::size_t pos = 0;
  std::size_t size = 0;
  std::unique_ptr<char[]> storage;  // the read buffer
  bool failed = false;              // a read error happened; reading stopped there
};

enum class OpenStatus { ok, cannotOpen };

// Opens `path` of `files` for reading. A directory, or a file that cannot be
// opened for reading, gives cannotOpen and leaves `reader` closed.
OpenStatus openLineReader(const FileSystem& files, const char* path, LineReader& reader);

// Makes `reader` read the bytes of `text`, which must outlive it.
void openMemoryLineReader(std::string_view text, LineReader& reader);

// Closes the file of `reader`, if any, before the reader goes (the reader's
// file closes itself when the reader goes). Safe to call twice. Used by
// tests.
void closeLineReader(LineReader& reader);

// How many bytes are left to read: those in the buffer and those the file's
// size foretells after them. None when the system gave no size.
std::optional<std::uint64_t> bytesLeft(const LineReader& reader);

// Reads the next line into `line` and returns true. Returns false at the end
// of the input or after a read error (then `reader.failed` is set); `line` is
// left as it was.
bool readLine(LineReader& reader, LineBuffer& line);

// Reads up to and including the first line whose first kMaxLineLength bytes
// hold `needle`, and returns true; `line` then holds that line, as readLine
// gives it. Returns false at the end of the input or after a read error
// (then `reader.failed` is set). `needle` must not be empty and must
// hold no CR or LF. What counts as found is what reading line by line and
// searching each line would find; the search runs over the buffer as a
// whole instead.
bool readLineHolding(LineReader& reader, LineBuffer& line, std::string_view needle);

// Passes over a UTF-8 byte-order mark (EF BB BF) if the unread input starts
// with one; otherwise consumes nothing.
void skipByteOrderMark(LineReader& reader);

}  // namespace rating

#endif  // RATING_IO_LINE_READER_H_
