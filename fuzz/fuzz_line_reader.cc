// Reads arbitrary bytes as lines and checks every line against a plain
// byte-by-byte model of the line rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "io/line_reader.h"

namespace {

// A line ends at "\r", "\n" or a "\r\n" pair, and a last line with no ending still counts. Empty
// input gives no lines. For "a\r\rb", the first "\r" is not followed by "\n", so it ends "a"
// alone, and the result is "a", "", "b".
std::vector<std::string> modelLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::string line;
    while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') {
      // Bytes past kMaxLineLength are skipped but still consumed, so only the first kMaxLineLength
      // bytes of a long line are kept.
      if (line.size() < rating::kMaxLineLength) line.push_back(bytes[i]);
      ++i;
    }
    if (i < bytes.size()) {
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      ++i;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  rating::LineReader reader;
  rating::openMemoryLineReader(bytes, reader);
  rating::LineBuffer line;
  std::vector<std::string> lines;
  while (rating::readLine(reader, line)) {
    // The length is checked against the limit on its own, apart from the text compared with the
    // model.
    if (line.length > rating::kMaxLineLength) std::abort();
    lines.emplace_back(line.text());
  }
  if (lines != modelLines(bytes)) std::abort();
  return 0;
}
