#include "io/config.h"

namespace rating {

ConfigResult readLineTemplate(LineReader& reader, LineBuffer& line) {
  ConfigResult result;
  skipByteOrderMark(reader);
  for (;;) {
    if (!readLine(reader, line)) {
      result.status = reader.failed ? ConfigStatus::cannotOpen : ConfigStatus::noTemplate;
      return result;
    }
    // Only the first byte decides: a line that starts with a blank is the
    // template even when a ";" follows.
    std::string_view text = line.text();
    if (!text.empty() && text.front() != ';') break;
  }
  result.lineTemplate.assign(line.text());
  return result;
}

ConfigResult loadLineTemplate(const FileSystem& files, const char* path, LineBuffer& line) {
  LineReader reader;
  if (openLineReader(files, path, reader) != OpenStatus::ok) return {ConfigStatus::cannotOpen, {}};
  // Only the template line is read; the InputFile in `reader` closes the file
  // when the reader goes, on return.
  return readLineTemplate(reader, line);
}

}  // namespace rating
