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

#include "io/config.h"
#include "output/column_widths.h"
#include "standings/comparison.h"

namespace rating {

// Replaces `line` with the expansion of `lineTemplate` for `comparison`,
// without a line end. The line is as long as the template makes it.
void expandTemplate(const LineTemplate& lineTemplate, const PlayerComparison& comparison,
                    const ColumnWidths& widths, std::string& line);

}  // namespace rating

#endif  // RATING_OUTPUT_TEMPLATE_EXPANSION_H_
