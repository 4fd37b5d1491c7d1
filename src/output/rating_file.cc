#include "output/rating_file.h"

#include <charconv>
#include <cstring>
#include <memory>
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
                     const ColumnWidths& widths, const StandingsTable& table, OutputFile& out) {
  writeOutput(out, lineTemplate);
  std::string line(kHeaderBefore);
  char digits[16];
  char* end = std::to_chars(digits, digits + sizeof digits, oldTurn).ptr;
  line.append(digits, static_cast<std::size_t>(end - digits));
  line.append(kHeaderAfter);
  writeOutput(out, line);
  writeOutput(out, kSeparator);

  // The template is compiled once; each line only runs its steps.
  CompiledTemplate compiled = compileTemplate(parseTemplate(lineTemplate), widths);
  auto bytes = std::make_unique_for_overwrite<char[]>(compiled.room + kDepartedLineEnd.size());
  StandingsCursor cursor = startOfTable(table);
  while (std::optional<PlayerComparison> comparison = nextComparison(cursor)) {
    std::size_t length = runTemplate(compiled, *comparison, bytes.get());
    std::string_view end = comparison->departed ? kDepartedLineEnd : kLineEnd;
    std::memcpy(bytes.get() + length, end.data(), end.size());
    writeOutput(out, {bytes.get(), length + end.size()});
  }
}

}  // namespace rating
