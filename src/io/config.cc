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
    if (line.length > 0 && line.bytes[0] != ';') break;
  }
  result.lineTemplate.assign(line.text());
  return result;
}

ConfigResult loadLineTemplate(const char* path, LineBuffer& line) {
  LineReader reader;
  if (openLineReader(path, reader) != OpenStatus::ok) return {ConfigStatus::cannotOpen, {}};
  ConfigResult result = readLineTemplate(reader, line);
  closeLineReader(reader);
  return result;
}

}  // namespace rating
