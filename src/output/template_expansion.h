// Expanding the line template into one line of the rating table.
//
// Bytes other than "%" are copied. A "%" followed by a directive sign (see
// directives.h) becomes the directive's value, padded with blanks to its
// column width and cut to it should it be longer. A "%" followed by anything
// else, or last in the template, is copied alone and the byte after it is
// taken as usual: "%x" gives "%x", "%%N" gives "%" and the place. A directive
// with no value on the line takes no room at all.
//
// Template bytes are only ever copied: none of them reaches a format string.
#ifndef RATING_OUTPUT_TEMPLATE_EXPANSION_H_
#define RATING_OUTPUT_TEMPLATE_EXPANSION_H_

#include <string>
#include <string_view>
#include <vector>

#include "io/config.h"
#include "output/column_widths.h"
#include "standings/comparison.h"

namespace rating {

// One item of a template: a run of bytes copied as they are, or a directive.
struct TemplateItem {
  std::string_view literal;  // empty for a directive
  char sign = '\0';          // the directive's sign; '\0' for a literal run
};

// The template split into items once, so that each line is made without
// looking at the template's bytes again. The items refer to `lineTemplate`,
// which must outlive them.
std::vector<TemplateItem> parseTemplate(const LineTemplate& lineTemplate);

// The room expandTemplate needs for a line of the template with `widths`:
// the longest line it can make (every directive takes at most its column
// width), and a few bytes more that it may overwrite past the line's end.
std::size_t lineRoom(const std::vector<TemplateItem>& items, const ColumnWidths& widths);

// Writes the expansion of the template for `comparison`, without a line end,
// to `out`, which must have lineRoom(items, widths) bytes of room. Returns
// the number of bytes of the line.
std::size_t expandTemplate(const std::vector<TemplateItem>& items,
                           const PlayerComparison& comparison, const ColumnWidths& widths,
                           char* out);

// Replaces `line` with the expansion of the template for `comparison`,
// without a line end. The line is as long as the template makes it.
void expandTemplate(const std::vector<TemplateItem>& items, const PlayerComparison& comparison,
                    const ColumnWidths& widths, std::string& line);
void expandTemplate(const LineTemplate& lineTemplate, const PlayerComparison& comparison,
                    const ColumnWidths& widths, std::string& line);

}  // namespace rating

#endif  // RATING_OUTPUT_TEMPLATE_EXPANSION_H_
