#include "output/directives.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report/numbers.h"

namespace rating {
namespace {

std::int32_t truncated(float value) { return truncateToInt32(static_cast<ExtendedReal>(value)); }

DirectiveValue integer(std::int32_t v) { return {DirectiveValue::integer, v, 0, {}}; }
DirectiveValue oneDecimal(double v) { return {DirectiveValue::oneDecimal, 0, v, {}}; }

// Writes the decimal digits of `magnitude` to end before `end`, two at a
// time; returns where they start.
char* writeDigitsBackward(std::uint64_t magnitude, char* end) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  while (magnitude >= 100) {
    std::size_t pair = static_cast<std::size_t>(magnitude % 100) * 2;
    magnitude /= 100;
    end -= 2;
    end[0] = kPairs[pair];
    end[1] = kPairs[pair + 1];
  }
  if (magnitude >= 10) {
    end -= 2;
    end[0] = kPairs[magnitude * 2];
    end[1] = kPairs[magnitude * 2 + 1];
  } else {
    *--end = static_cast<char>('0' + magnitude);
  }
  return end;
}

std::string_view integerText(std::int32_t v, ValueTextBuffer& buffer) {
  char* end = buffer.bytes + 16;
  std::uint32_t magnitude =
      v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
  char* start = writeDigitsBackward(magnitude, end);
  if (v < 0) *--start = '-';
  return {start, static_cast<std::size_t>(end - start)};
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

bool isDirective(char sign) {
  constexpr std::string_view kSigns = "#@CDILNPRSTWilnpt";
  return kSigns.find(sign) != std::string_view::npos;
}

int ColumnWidths::*directiveWidth(char sign) {
  switch (sign) {
    case 'N':
    case 'n':
      return &ColumnWidths::placeWidth;
    case 'R':
      return &ColumnWidths::nameWidth;
    case 'D':
      return &ColumnWidths::column1Width;
    case 'W':
      return &ColumnWidths::column2Width;
    case 'S':
      return &ColumnWidths::column3Width;
    case 'C':
      return &ColumnWidths::column4Width;
    case 'T':
      return &ColumnWidths::columnSumWidth;
    case 't':
      return &ColumnWidths::columnSumChangeWidth;
    case 'P':
      return &ColumnWidths::column5Width;
    case 'I':
      return &ColumnWidths::column6Width;
    case 'L':
      return &ColumnWidths::weightedWidth;
    case 'p':
      return &ColumnWidths::column5ChangeWidth;
    case 'i':
      return &ColumnWidths::column6ChangeWidth;
    case 'l':
      return &ColumnWidths::weightedChangeWidth;
    case '#':
      return &ColumnWidths::column7Width;
    default:
      return &ColumnWidths::column7ChangeWidth;  // '@'
  }
}

bool isLeftAligned(char sign) { return sign == 'N' || sign == 'n' || sign == 'R'; }

DirectiveValue directiveValue(char sign, const PlayerComparison& line) {
  const PlayerRecord* now = line.departed ? nullptr : line.newRecord;
  switch (sign) {
    case 'N':
      return integer(line.newPlace);
    case 'n':
      return integer(line.oldPlace);
    case 'R':
      return {DirectiveValue::text, 0, 0, line.name};
    case 'p':
      return integer(line.column5Change);
    case 'i':
      return integer(line.column6Change);
    case 'l':
      return integer(line.weightedChange);
    case '@':
      return integer(line.column7Change);
    case 'P':
      return integer(now ? truncated(now->column5) : 0);
    case 'I':
      return integer(now ? truncated(now->column6) : 0);
    case 'L':
      return integer(now ? truncated(now->weighted) : 0);
    case '#':
      return integer(now ? now->column7 : 0);
  }
  if (!now) return {};  // the columns below have no value on a departed line
  switch (sign) {
    case 'D':
      return integer(truncated(now->column1));
    case 'W':
      return integer(truncated(now->column2));
    case 'S':
      return integer(truncated(now->column3));
    case 'C':
      return integer(truncated(now->column4));
    case 'T':
      return oneDecimal(line.newColumnSum);
    case 't':
      return oneDecimal(line.absColumnSumChange);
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

void appendValue(const DirectiveValue& value, std::string& out) {
  ValueTextBuffer buffer;
  out.append(valueText(value, buffer));
}

std::size_t valueLength(const DirectiveValue& value) {
  ValueTextBuffer buffer;
  return valueText(value, buffer).size();
}

}  // namespace rating
