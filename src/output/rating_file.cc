#include "output/rating_file.h"

#include <charconv>
#include <string>

#include "output/template_expansion.h"

namespace rating {
namespace {

// "Изменения с " and " хода" in code page 866.
constexpr std::string_view kHeaderBefore = "\x88\xA7\xAC\xA5\xAD\xA5\xAD\xA8\xEF\x20\xE1\x20";
constexpr std::string_view kHeaderAfter = "\x20\xE5\xAE\xA4\xA0\r\n";
constexpr std::string_view kSeparator =
    "===========================================================================\r\n";
static_assert(kSeparator.size() == 77);
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kDepartedLineEnd = "R.I.P.\r\n";

}  // namespace

void writeRatingFile(const LineTemplate& lineTemplate, std::int32_t oldTurn,
                     const ColumnWidths& widths, StandingsCursor table, OutputFile& out) {
  writeOutput(out, lineTemplate);
  std::string line(kHeaderBefore);
  char digits[16];
  char* end = std::to_chars(digits, digits + sizeof digits, oldTurn).ptr;
  line.append(digits, static_cast<std::size_t>(end - digits));
  line.append(kHeaderAfter);
  writeOutput(out, line);
  writeOutput(out, kSeparator);

  std::vector<TemplateItem> items = parseTemplate(lineTemplate);
  while (std::optional<PlayerComparison> comparison = nextComparison(table)) {
    expandTemplate(items, *comparison, widths, line);
    line.append(comparison->departed ? kDepartedLineEnd : kLineEnd);
    writeOutput(out, line);
  }
}

}  // namespace rating
