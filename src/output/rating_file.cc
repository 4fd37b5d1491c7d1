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
// Either line end is copied as these eight bytes, a fixed-size block that
// needs no library call; the bytes past a line's end are not kept. Copying
// each by its own length instead, players-1k takes 5,466,424 instructions
// against 5,447,424 and players-100k 531,198,945 against 529,298,945
// (typical: 328,526 against 328,301; measured as in writeRatingFile).
constexpr char kLineEndBlock[] = "\r\n      ";
constexpr char kDepartedLineEndBlock[] = "R.I.P.\r\n";
constexpr std::size_t kLineEndBlockSize = 8;
static_assert(sizeof kLineEndBlock == kLineEndBlockSize + 1 &&
              sizeof kDepartedLineEndBlock == kLineEndBlockSize + 1);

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
  std::size_t room = compiled.room + kLineEndBlockSize;
  StandingsCursor cursor = startOfTable(table);
  while (std::optional<PlayerComparison> comparison = nextComparison(cursor)) {
    char* line = outputRoom(out, room);
    std::size_t length = runTemplate(compiled, *comparison, line);
    bool departed = comparison->departed;
    std::memcpy(line + length, departed ? kDepartedLineEndBlock : kLineEndBlock, kLineEndBlockSize);
    keepOutput(out, length + (departed ? kDepartedLineEnd : kLineEnd).size());
  }
}

}  // namespace rating
