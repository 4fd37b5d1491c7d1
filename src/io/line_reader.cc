#include "io/line_reader.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "port/byte_scan.h"

namespace rating {
namespace {

// Keeps the unread bytes, moves them to the front of the buffer and reads
// more after them. Returns false when nothing more could be added.
bool refill(LineReader& reader) {
  if (reader.failed) return false;
  // Left uninitialised: every byte used is first read into it. It has its
  // one size whatever the file's: sized to a short report's file instead,
  // the typical run takes 329,618 instructions against 329,098
  // (`BENCH_ONLY=typical make bench`), and no fewer page faults.
  if (!reader.storage) reader.storage = std::make_unique_for_overwrite<char[]>(kReadBufferSize);
  std::size_t kept = reader.size - reader.pos;
  if (kept > 0 && reader.pos > 0)
    std::memmove(reader.storage.get(), reader.data + reader.pos, kept);
  reader.data = reader.storage.get();
  reader.pos = 0;
  reader.size = kept;
  std::ptrdiff_t n =
      readInputFile(reader.file, reader.storage.get() + kept, kReadBufferSize - kept);
  if (n > 0) {
    reader.size = kept + static_cast<std::size_t>(n);
    return true;
  }
  if (n < 0) reader.failed = true;
  return false;
}

bool hasByte(LineReader& reader) { return reader.pos < reader.size || refill(reader); }

// The first CR or LF in [begin, end), or end. Sixteen bytes are looked at
// per step with SSE2 where the processor has it: the lines of a report are
// short, and one pass for both bytes costs less than a library search for
// each. Against two memchr calls (LF, then CR before it) the players-1k run
// takes 5,605,604 instructions instead of 5,675,107 and players-100k
// 564,257,812 instead of 571,132,878 (1.2% fewer; `BENCH_ONLY=players-100k
// BENCH_INSTRUCTIONS=1 make bench`); the 200 MB reports' filler, which the
// heading search passes over, is not affected.
// Elsewhere eight bytes are looked at per step in a 64-bit word.
const char* findLineEnd(const char* begin, const char* end) {
  const char* p = begin;
#if RATING_HAVE_SSE2
  for (; end - p >= 16; p += 16) {
    unsigned found = port::sixteenBytesEqualToEither(p, '\r', '\n');
    if (found) return p + std::countr_zero(found);
  }
#else
  // Two words per step, first tested together for any byte below 14 (CR
  // is 13, LF 10): in report text that is a line end or, rarely, a tab.
  // Only then is each word tested exactly for CR and LF, with no carry
  // across bytes. Built so on an x86-64 (RATING_PORTABLE_LINE_SCAN), the
  // players-100k run takes 575,456,499 instructions, against 564,257,812
  // with SSE2 and 584,257,484 with one word per step (`BENCH_ONLY=players-100k
  // BENCH_INSTRUCTIONS=1 BENCH_FLAGS=-DRATING_PORTABLE_LINE_SCAN=ON make
  // bench`).
  for (; end - p >= 16; p += 16) {
    std::uint64_t words[2] = {port::loadWord(p), port::loadWord(p + 8)};
    if ((port::anyByteBelow(words[0], 14) | port::anyByteBelow(words[1], 14)) == 0) continue;
    for (int i = 0; i < 2; ++i) {
      std::uint64_t found = port::bytesEqualToEither(words[i], '\r', '\n');
      if (found) return p + 8 * i + port::firstMarkedByte(found);
    }
  }
#endif
  for (; p != end; ++p) {
    if (*p == '\r' || *p == '\n') return p;
  }
  return end;
}

// Where the line holding `at` starts, if it starts at most `reach` bytes
// before it: `from` (a line start) or just after a CR or LF in [from, at).
// Nothing when the line starts further back.
const char* lineStartWithin(const char* from, const char* at, std::size_t reach) {
  const char* lowest = static_cast<std::size_t>(at - from) > reach ? at - reach : from;
  for (const char* s = at;; --s) {
    if (s == from || s[-1] == '\r' || s[-1] == '\n') return s;
    if (s == lowest) return nullptr;
  }
}

}  // namespace

OpenStatus openLineReader(const FileSystem& files, const char* path, LineReader& reader) {
  reader = LineReader{};
  return openInputFile(files, path, reader.file) ? OpenStatus::ok : OpenStatus::cannotOpen;
}

void openMemoryLineReader(std::string_view text, LineReader& reader) {
  reader = LineReader{};
  openMemoryInputFile(text, reader.file);
}

void closeLineReader(LineReader& reader) { closeInputFile(reader.file); }

std::optional<std::uint64_t> bytesLeft(const LineReader& reader) {
  std::optional<std::uint64_t> left = inputBytesLeft(reader.file);
  if (!left) return std::nullopt;
  return *left + (reader.size - reader.pos);
}

bool readLine(LineReader& reader, LineBuffer& line) {
  if (!hasByte(reader)) return false;
  // A line that lies whole in the buffer, its line end included, is handed
  // out where it lies, with no copy. Copied, players-100k takes 567,457,441
  // instructions against 564,257,812 (0.6% more; `BENCH_ONLY=players-100k
  // BENCH_INSTRUCTIONS=1 make bench`).
  const char* begin = reader.data + reader.pos;
  const char* end = reader.data + reader.size;
  const char* stop = findLineEnd(begin, end);
  std::size_t chunk = static_cast<std::size_t>(stop - begin);
  if (stop != end && chunk <= kMaxLineLength) {
    reader.pos += chunk + 1;
    line.length = chunk;
    if (*stop == '\n' || reader.pos < reader.size) {
      if (*stop == '\r' && reader.data[reader.pos] == '\n') ++reader.pos;
      line.view = begin;
      return true;
    }
    // A CR ends the buffer: looking for its LF refills the buffer over the
    // line, which is copied first.
    std::memcpy(line.bytes.data(), begin, chunk);
    line.bytes[chunk] = '\0';
    line.view = nullptr;
    if (hasByte(reader) && reader.data[reader.pos] == '\n') ++reader.pos;
    return true;
  }
  // Otherwise the text is copied chunk by chunk as the buffer refills; bytes
  // past the limit are passed over until the line end.
  std::size_t length = 0;
  for (;;) {
    const char* begin = reader.data + reader.pos;
    const char* end = reader.data + reader.size;
    const char* stop = findLineEnd(begin, end);
    std::size_t chunk = static_cast<std::size_t>(stop - begin);
    std::size_t room = kMaxLineLength - length;
    std::size_t copied = chunk < room ? chunk : room;
    std::memcpy(line.bytes.data() + length, begin, copied);
    length += copied;
    reader.pos += chunk;
    if (stop != end) break;
    if (!refill(reader)) {
      if (reader.failed) return false;
      line.length = length;
      line.bytes[length] = '\0';
      line.view = nullptr;
      return true;  // the last line of the input has no line end
    }
  }
  char first = reader.data[reader.pos++];
  if (first == '\r' && hasByte(reader) && reader.data[reader.pos] == '\n') ++reader.pos;
  line.length = length;
  line.bytes[length] = '\0';
  line.view = nullptr;
  return true;
}

bool readLineHolding(LineReader& reader, LineBuffer& line, std::string_view needle) {
  // The unread bytes always start a line, but for one case: the rest of a
  // line already known to be longer than kMaxLineLength, whose first bytes
  // were searched, is passed over first.
  bool restOfLongLine = false;
  while (hasByte(reader)) {
    const char* begin = reader.data + reader.pos;
    const char* end = reader.data + reader.size;
    const char* start = begin;  // the start of the first whole line
    if (restOfLongLine) {
      const char* stop = findLineEnd(begin, end);
      start = stop == end ? end : stop + 1;
      restOfLongLine = stop == end;
    }
    // The library's search for the needle runs over the whole buffer at once.
    // Against reading line by line and searching each line, the typical run
    // takes 328,422 instructions instead of 1,001,228, and reports-200mb
    // 38,022,970 instead of 878,331,962 (`BENCH_ONLY=typical,reports-200mb
    // BENCH_INSTRUCTIONS=1 make bench`).
    std::string_view text(start, static_cast<std::size_t>(end - start));
    for (std::size_t at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + 1)) {
      const char* lineStart = lineStartWithin(start, start + at, kMaxLineLength - needle.size());
      if (lineStart) {
        reader.pos = static_cast<std::size_t>(lineStart - reader.data);
        return readLine(reader, line);
      }
    }
    // The last line of the buffer may go on in the next read: it is kept,
    // unless it is too long already to hold the needle anywhere further.
    const char* last = lineStartWithin(start, end, kMaxLineLength);
    if (!last) {
      restOfLongLine = true;
      last = end;
    }
    reader.pos = static_cast<std::size_t>(last - reader.data);
    if (!refill(reader)) return false;
  }
  return false;
}

void skipByteOrderMark(LineReader& reader) {
  static constexpr char kMark[] = "\xEF\xBB\xBF";
  while (reader.size - reader.pos < 3 && refill(reader)) {
  }
  if (reader.size - reader.pos >= 3 && std::memcmp(reader.data + reader.pos, kMark, 3) == 0) {
    reader.pos += 3;
  }
}

}  // namespace rating
