// The seventeen directives of the line template, in one table: which value
// each prints, in which column, aligned to which side, and where it takes its
// value on a continuing and on a departed line. The template parser, the
// column widths and the expansion all read this table; nothing else in the
// program knows a directive's sign.
#ifndef RATING_OUTPUT_DIRECTIVES_H_
#define RATING_OUTPUT_DIRECTIVES_H_

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "extended/extended.h"
#include "output/column_widths.h"
#include "standings/comparison.h"

namespace rating {

// Where a directive takes its value on one line of the table. Reals of the
// later record are truncated toward zero; the column sums keep one decimal.
// The sources from newColumn1 to absColumnSumChange exist only on a
// continuing line, which has a later record, and stand together.
enum class ValueSource : std::uint8_t {
  nothing,  // no value: no text, and the column takes no room
  zero,     // the number 0
  newPlace,
  oldPlace,
  name,
  newColumn1,
  newColumn2,
  newColumn3,
  newColumn4,
  newColumn5,
  newColumn6,
  newWeighted,
  newColumn7,
  newColumnSum,
  absColumnSumChange,
  column5Change,
  column6Change,
  weightedChange,
  column7Change,
};

enum class Alignment : std::uint8_t { left, right };

struct Directive {
  char sign;
  std::string_view prints;   // in words, for the reader
  int ColumnWidths::*width;  // the column it prints in
  Alignment alignment;
  ValueSource continuing;  // its value on a continuing line
  ValueSource departed;    // and on a departed line, which has no later record
};

// clang-format off
inline constexpr Directive kDirectives[] = {
    // sign, what it prints, its column, alignment, value on a continuing and on a departed line
    {'N', "later place",                 &ColumnWidths::placeWidth,           Alignment::left,  ValueSource::newPlace,           ValueSource::newPlace},
    {'n', "earlier place",               &ColumnWidths::placeWidth,           Alignment::left,  ValueSource::oldPlace,           ValueSource::oldPlace},
    {'R', "name",                        &ColumnWidths::nameWidth,            Alignment::left,  ValueSource::name,               ValueSource::name},
    {'D', "later column1",               &ColumnWidths::column1Width,         Alignment::right, ValueSource::newColumn1,         ValueSource::nothing},
    {'W', "later column2",               &ColumnWidths::column2Width,         Alignment::right, ValueSource::newColumn2,         ValueSource::nothing},
    {'S', "later column3",               &ColumnWidths::column3Width,         Alignment::right, ValueSource::newColumn3,         ValueSource::nothing},
    {'C', "later column4",               &ColumnWidths::column4Width,         Alignment::right, ValueSource::newColumn4,         ValueSource::nothing},
    {'T', "later column sum",            &ColumnWidths::columnSumWidth,       Alignment::right, ValueSource::newColumnSum,       ValueSource::nothing},
    {'t', "column sum change, unsigned", &ColumnWidths::columnSumChangeWidth, Alignment::right, ValueSource::absColumnSumChange, ValueSource::nothing},
    {'P', "later column5",               &ColumnWidths::column5Width,         Alignment::right, ValueSource::newColumn5,         ValueSource::zero},
    {'I', "later column6",               &ColumnWidths::column6Width,         Alignment::right, ValueSource::newColumn6,         ValueSource::zero},
    {'L', "later weighted",              &ColumnWidths::weightedWidth,        Alignment::right, ValueSource::newWeighted,        ValueSource::zero},
    {'p', "column5 change",              &ColumnWidths::column5ChangeWidth,   Alignment::right, ValueSource::column5Change,      ValueSource::column5Change},
    {'i', "column6 change",              &ColumnWidths::column6ChangeWidth,   Alignment::right, ValueSource::column6Change,      ValueSource::column6Change},
    {'l', "weighted change",             &ColumnWidths::weightedChangeWidth,  Alignment::right, ValueSource::weightedChange,     ValueSource::weightedChange},
    {'#', "later column7",               &ColumnWidths::column7Width,         Alignment::right, ValueSource::newColumn7,         ValueSource::zero},
    {'@', "column7 change",              &ColumnWidths::column7ChangeWidth,   Alignment::right, ValueSource::column7Change,      ValueSource::column7Change},
};
// clang-format on

// The values that come from a later record, the column sums included: a
// departed line has none.
constexpr bool readsLaterRecord(ValueSource source) {
  return source >= ValueSource::newColumn1 && source <= ValueSource::absColumnSumChange;
}

constexpr bool directiveTableIsSound() {
  for (const Directive& d : kDirectives) {
    if (readsLaterRecord(d.departed)) return false;
    for (const Directive& e : kDirectives) {
      if (&d != &e && d.sign == e.sign) return false;
    }
  }
  return std::size(kDirectives) == 17;
}
static_assert(directiveTableIsSound(),
              "seventeen signs, each once, none reading a later record "
              "on a departed line");

// The row of `sign`, case-sensitive, or null when no directive has it.
const Directive* findDirective(char sign);

// The value a directive shows on one line.
struct DirectiveValue {
  enum Kind { none, integer, oneDecimal, text } kind = none;
  std::int32_t integerValue = 0;
  double realValue = 0;
  std::string_view textValue;
};

// The pieces sourceValue makes its values with.
namespace directive_values {
inline std::int32_t truncated(float value) { return truncateToInt32(extendedFromFloat(value)); }
inline DirectiveValue integer(std::int32_t v) { return {DirectiveValue::integer, v, 0, {}}; }
inline DirectiveValue oneDecimal(double v) { return {DirectiveValue::oneDecimal, 0, v, {}}; }
}  // namespace directive_values

// The value `source` gives on `line`; kind none for ValueSource::nothing.
// Inline, so that a line's expansion picks its value and writes it in one
// place, with no call and no DirectiveValue passed through memory. Called
// from directives.cc instead, players-1k takes 5,447,424 instructions
// against 5,163,978 and players-100k 529,298,945 against 503,752,607
// (typical: 328,301 against 324,926; `valgrind --tool=callgrind ./rating
// new.rep old.rep` in the workload's folder, a Release build with
// -DRATING_PIN_KEY=ON).
inline DirectiveValue sourceValue(ValueSource source, const PlayerComparison& line) {
  using namespace directive_values;
  // The table never takes a value of the later record on a departed line,
  // where newRecord is null.
  const LaterRecord* now = line.newRecord;
  switch (source) {
    case ValueSource::nothing:
      return {};
    case ValueSource::zero:
      return integer(0);
    case ValueSource::newPlace:
      return integer(line.newPlace);
    case ValueSource::oldPlace:
      return integer(line.oldPlace);
    case ValueSource::name:
      return {DirectiveValue::text, 0, 0, line.name};
    case ValueSource::newColumn1:
      return integer(truncated(now->column1));
    case ValueSource::newColumn2:
      return integer(truncated(now->column2));
    case ValueSource::newColumn3:
      return integer(truncated(now->column3));
    case ValueSource::newColumn4:
      return integer(truncated(now->column4));
    case ValueSource::newColumn5:
      return integer(truncated(now->column5));
    case ValueSource::newColumn6:
      return integer(truncated(now->column6));
    case ValueSource::newWeighted:
      return integer(truncated(newWeighted(line)));
    case ValueSource::newColumn7:
      return integer(now->column7);
    case ValueSource::newColumnSum:
      return oneDecimal(newColumnSum(line));
    case ValueSource::absColumnSumChange:
      return oneDecimal(absColumnSumChange(line));
    case ValueSource::column5Change:
      return integer(column5Change(line));
    case ValueSource::column6Change:
      return integer(column6Change(line));
    case ValueSource::weightedChange:
      return integer(weightedChange(line));
    case ValueSource::column7Change:
      return integer(column7Change(line));
  }
  return {};
}

// What `directive` shows on `line`; kind none where the line has no value
// for it.
inline DirectiveValue directiveValue(const Directive& directive, const PlayerComparison& line) {
  return sourceValue(line.departed ? directive.departed : directive.continuing, line);
}

// A number's text in a ValueTextBuffer is always followed by at least this
// many bytes of the buffer, so that it may be copied in blocks of this size
// (template_expansion.cc says what those block copies save).
inline constexpr std::size_t kValueTextSlack = 16;

// Room for the text of any number a directive prints, and the slack after
// it: the largest double has 309 digits before the point.
struct ValueTextBuffer {
  char bytes[512];
};

// The value's text, unpadded: integers in decimal, reals with one decimal
// rounded as printf's "%.1f" rounds, text as it is. Numbers are written into
// `buffer`, which the result then points into; text is not copied.
std::string_view valueText(const DirectiveValue& value, ValueTextBuffer& buffer);

// The length of the value's text.
std::size_t valueLength(const DirectiveValue& value);

}  // namespace rating

#endif  // RATING_OUTPUT_DIRECTIVES_H_
