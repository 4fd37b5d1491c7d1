// The seventeen directives of the line template: which value each prints, in
// which column, how the value is written and how it is aligned. Template
// expansion and the column widths both take these rules from here.
//
//   %N later place    %n earlier place    %R name
//   %D %W %S %C       column1 .. column4 of the later record, truncated
//   %T %t             the later column sum, and the absolute change of the
//                     column sum, with one decimal
//   %P %I %L          column5, column6 and weighted, truncated
//   %p %i %l          their changes
//   %# %@             column7 and its change
//
// Places and the name are left-aligned; every other value is right-aligned.
// On a departed line %P %I %L %# print 0 and %D %W %S %C %T %t print nothing.
#ifndef RATING_OUTPUT_DIRECTIVES_H_
#define RATING_OUTPUT_DIRECTIVES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "output/column_widths.h"
#include "standings/comparison.h"

namespace rating {

// True for the seventeen directive signs; case-sensitive.
bool isDirective(char sign);

// The field of ColumnWidths that holds the width of the column `sign`
// prints in: widths.*directiveWidth(sign).
int ColumnWidths::*directiveWidth(char sign);

// True for the columns whose text is left-aligned.
bool isLeftAligned(char sign);

// The value a directive shows on one line.
struct DirectiveValue {
  enum Kind { none, integer, oneDecimal, text } kind = none;
  std::int32_t integerValue = 0;
  double realValue = 0;
  std::string_view textValue;
};

// What `sign` shows on `line`; kind none where the line has no value for it.
DirectiveValue directiveValue(char sign, const PlayerComparison& line);

// Room for the text of any number a directive prints: the largest double
// has 309 digits before the point. A number's text is always followed by at
// least 16 bytes of the buffer, so it may be copied in blocks of that size.
struct ValueTextBuffer {
  char bytes[512];
};

// The value's text, unpadded: integers in decimal, reals with one decimal
// rounded as printf's "%.1f" rounds, text as it is. Numbers are written into
// `buffer`, which the result then points into; text is not copied.
std::string_view valueText(const DirectiveValue& value, ValueTextBuffer& buffer);

// Appends the value's text to `out`.
void appendValue(const DirectiveValue& value, std::string& out);

// The length of the text appendValue would append.
std::size_t valueLength(const DirectiveValue& value);

}  // namespace rating

#endif  // RATING_OUTPUT_DIRECTIVES_H_
