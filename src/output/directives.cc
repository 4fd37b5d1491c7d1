#include "output/directives.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "report/numbers.h"

namespace rating {
namespace {

std::int32_t truncated(float value) { return truncateToInt32(static_cast<ExtendedReal>(value)); }

DirectiveValue integer(std::int32_t v) { return {DirectiveValue::integer, v, 0, {}}; }
DirectiveValue oneDecimal(double v) { return {DirectiveValue::oneDecimal, 0, v, {}}; }

// Writes the decimal digits of `magnitude` to end just before `end`, which
// must have 20 bytes of the buffer before it; returns where they start.
// std::to_chars writes forward, so the digits are made in a scratch array
// and moved as one block of the largest size, a few register moves; the
// bytes moved before the digits fall in room the caller does not use. A
// memcpy of just the digits is a library call: with it, the players-1k
// benchmark took 5,322,636 instructions against 5,269,424 (1.0% more).
char* writeDigitsBackward(std::uint64_t magnitude, char* end) {
  constexpr std::size_t kMost = 20;  // digits of the largest 64-bit number
  char scratch[2 * kMost];
  char* last = std::to_chars(scratch + kMost, scratch + sizeof scratch, magnitude).ptr;
  std::memcpy(end - kMost, last - kMost, kMost);
  return end - (last - (scratch + kMost));
}

std::string_view integerText(std::int32_t v, ValueTextBuffer& buffer) {
  char* end = std::to_chars(buffer.bytes, buffer.bytes + 16, v).ptr;
  return {buffer.bytes, static_cast<std::size_t>(end - buffer.bytes)};
}

// "%.1f": the exact binary value rounded to the nearest tenth, ties to even.
std::string_view oneDecimalText(double value, ValueTextBuffer& buffer) {
  // value * 10 needs at most 57 significant bits: exact in a long double, so
  // rounding it to an integer rounds the exact value.
  ExtendedReal tenths = std::fabs(static_cast<ExtendedReal>(value) * 10);
  if (tenths < 1e18L) {
    auto magnitude = static_cast<std::uint64_t>(tenths);                // truncated
    ExtendedReal rest = tenths - static_cast<ExtendedReal>(magnitude);  // exact
    if (rest > 0.5L || (rest == 0.5L && magnitude % 2 == 1)) ++magnitude;
    char* end = buffer.bytes + 32;
    end[-1] = static_cast<char>('0' + magnitude % 10);
    end[-2] = '.';
    char* start = writeDigitsBackward(magnitude / 10, end - 2);
    if (std::signbit(value)) *--start = '-';
    return {start, static_cast<std::size_t>(end - start)};
  }
  // Huge values, infinities and NaN are rare enough for the C library.
  int n = std::snprintf(buffer.bytes, sizeof buffer.bytes, "%.1f", value);
  if (n <= 0) return {};
  return {buffer.bytes,
          std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer.bytes - 1)};
}

}  // namespace

const Directive* findDirective(char sign) {
  for (const Directive& directive : kDirectives) {
    if (directive.sign == sign) return &directive;
  }
  return nullptr;
}

DirectiveValue directiveValue(const Directive& directive, const PlayerComparison& line) {
  // The table never takes a value of the later record on a departed line,
  // where newRecord is null.
  const PlayerRecord* now = line.newRecord;
  const PairValues& values = line.values;
  switch (line.departed ? directive.departed : directive.continuing) {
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
      return integer(truncated(now->weighted));
    case ValueSource::newColumn7:
      return integer(now->column7);
    case ValueSource::newColumnSum:
      return oneDecimal(values.newColumnSum);
    case ValueSource::absColumnSumChange:
      return oneDecimal(values.absColumnSumChange);
    case ValueSource::column5Change:
      return integer(values.column5Change);
    case ValueSource::column6Change:
      return integer(values.column6Change);
    case ValueSource::weightedChange:
      return integer(values.weightedChange);
    case ValueSource::column7Change:
      return integer(values.column7Change);
  }
  return {};
}

std::string_view valueText(const DirectiveValue& value, ValueTextBuffer& buffer) {
  switch (value.kind) {
    case DirectiveValue::integer:
      return integerText(value.integerValue, buffer);
    case DirectiveValue::oneDecimal:
      return oneDecimalText(value.realValue, buffer);
    case DirectiveValue::text:
      return value.textValue;
    case DirectiveValue::none:
      break;
  }
  return {};
}

std::size_t valueLength(const DirectiveValue& value) {
  ValueTextBuffer buffer;
  return valueText(value, buffer).size();
}

}  // namespace rating
