#include "output/rating_file.h"

#include <charconv>
#include <cstring>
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

  // The template is compiled once; each line only runs its steps, straight
  // into the output's own buffer (outputRoom), and is not copied. Made in a
  // line buffer of its own and appended with writeOutput instead, players-1k
  // takes 5,484,613 instructions against 5,466,424 and players-100k
  // 537,244,706 against 531,198,945 (typical: 329,082 against 328,526;
  // `valgrind --tool=callgrind ./rating new.rep old.rep` in the workload's
  // folder, a Release build with -DRATING_PIN_KEY=ON).
  CompiledTemplate compiled = compileTemplate(parseTemplate(lineTemplate), widths);
  std::size_t room = compiled.room + kDepartedLineEnd.size();
  StandingsCursor cursor = startOfTable(table);
  while (std::optional<PlayerComparison> comparison = nextComparison(cursor)) {
    char* line = outputRoom(out, room);
    std::size_t length = runTemplate(compiled, *comparison, line);
    std::string_view end = comparison->departed ? kDepartedLineEnd : kLineEnd;
    std::memcpy(line + length, end.data(), end.size());
    keepOutput(out, length + end.size());
  }
}

}  // namespace rating
