// Expanding the line template into one line of the rating table.
//
// Bytes other than "%" are copied. A "%" followed by a directive sign (the
// directive table, directives.h) becomes the directive's value, padded with
// blanks to its column width on the side its row names. A "%" followed by
// anything else, or last in the template, is copied alone and the byte after
// it is taken as usual: "%x" gives "%x", "%%N" gives "%" and the place. A
// directive with no value on the line takes no room at all.
//
// Expansion cuts a value wider than its column to the column's first bytes,
// as a fixed column must; the run never hands it such a column, since the
// widths are fitted to every value of the table (column_widths.h).
//
// Template bytes are only ever copied: none of them reaches a format string.
#ifndef RATING_OUTPUT_TEMPLATE_EXPANSION_H_
#define RATING_OUTPUT_TEMPLATE_EXPANSION_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/config.h"
#include "output/column_widths.h"
#include "output/directives.h"
#include "standings/comparison.h"

namespace rating {

// One item of a template: a run of bytes copied as they are, or a directive.
struct TemplateItem {
  std::string_view literal;              // empty for a directive
  const Directive* directive = nullptr;  // its row of kDirectives; null for a literal run
};

// The template split into items once, so that each line is made without
// looking at the template's bytes again. The items refer to `lineTemplate`,
// which must outlive them.
std::vector<TemplateItem> parseTemplate(const LineTemplate& lineTemplate);

// One step of a compiled template: a run of bytes copied as they are, or a
// directive with everything a line needs of it at hand: its value source on
// either kind of line, its alignment and its column's width.
struct TemplateStep {
  const char* literal = nullptr;  // the run's bytes; null for a directive
  std::uint32_t length = 0;       // the run's length, or the directive's width
  ValueSource continuing = ValueSource::nothing;
  ValueSource departed = ValueSource::nothing;
  Alignment alignment = Alignment::left;
};

// The template compiled once for the run's widths: its steps, the bytes of
// its literal runs (with room after them, so that short runs are copied in
// fixed blocks), and the room a line of it needs (what lineRoom gives).
struct CompiledTemplate {
  std::vector<TemplateStep> steps;
  std::string literals;
  std::size_t room = 0;
};

// `items` with `widths` as steps. The result holds its own copy of the
// literal runs.
CompiledTemplate compileTemplate(const std::vector<TemplateItem>& items,
                                 const ColumnWidths& widths);

// Writes the line of `compiled` for `comparison`, without a line end, to
// `out`, which must have compiled.room bytes of room. Returns the number of
// bytes of the line.
std::size_t runTemplate(const CompiledTemplate& compiled, const PlayerComparison& comparison,
                        char* out);

// The room expandTemplate needs for a line of the template with `widths`:
// the longest line it can make (every directive takes at most its column
// width), and a few bytes more that it may overwrite past the line's end.
std::size_t lineRoom(const std::vector<TemplateItem>& items, const ColumnWidths& widths);

// Writes the expansion of the template for `comparison`, without a line end,
// to `out`, which must have lineRoom(items, widths) bytes of room. Returns
// the number of bytes of the line. (It compiles the template for this one
// line; a run compiles it once and calls runTemplate.)
std::size_t expandTemplate(const std::vector<TemplateItem>& items,
                           const PlayerComparison& comparison, const ColumnWidths& widths,
                           char* out);

}  // namespace rating

#endif  // RATING_OUTPUT_TEMPLATE_EXPANSION_H_
