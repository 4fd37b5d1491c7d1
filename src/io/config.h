// The configuration file rating.ini: it holds the line template and nothing
// else.
//
// Lines starting with ";" are comments, empty lines are skipped, and the first
// other line is the template, taken whole: leading and trailing blanks and
// tabs included, without its line end. Lines after it are never read. A UTF-8
// byte-order mark at the very start of the file is passed over.
#ifndef RATING_IO_CONFIG_H_
#define RATING_IO_CONFIG_H_

#include <string>

#include "io/line_reader.h"

namespace rating {

// The template line, at most kMaxLineLength bytes.
using LineTemplate = std::string;

inline constexpr char kConfigFileName[] = "rating.ini";

enum class ConfigStatus { ok, cannotOpen, noTemplate };

struct ConfigResult {
  ConfigStatus status = ConfigStatus::ok;
  LineTemplate lineTemplate;
};

// Reads the template from `reader` through `line`, the run's line buffer. A
// read error gives cannotOpen; input without a template line gives noTemplate.
ConfigResult readLineTemplate(LineReader& reader, LineBuffer& line);

// Opens the file at `path` of `files`, reads its template and closes it
// again.
ConfigResult loadLineTemplate(const FileSystem& files, const char* path, LineBuffer& line);

}  // namespace rating

#endif  // RATING_IO_CONFIG_H_
