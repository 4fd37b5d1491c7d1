#include "output/directives.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "report/numbers.h"

namespace rating {
namespace {

std::int32_t truncated(float value) { return truncateToInt32(static_cast<ExtendedReal>(value)); }

DirectiveValue integer(std::int32_t v) { return {DirectiveValue::integer, v, 0, {}}; }
DirectiveValue oneDecimal(double v) { return {DirectiveValue::oneDecimal, 0, v, {}}; }

std::size_t integerLength(std::int32_t v) {
  std::size_t length = v < 0 ? 2 : 1;
  std::uint32_t magnitude =
      v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
  while (magnitude >= 10) {
    magnitude /= 10;
    ++length;
  }
  return length;
}

// "%.1f": the exact binary value rounded to the nearest tenth, ties to even.
void appendOneDecimal(double value, std::string& out) {
  // value * 10 needs at most 57 significant bits: exact in a long double, so
  // rounding it to an integer rounds the exact value.
  ExtendedReal tenths = std::fabs(static_cast<ExtendedReal>(value) * 10);
  if (tenths < 1e18L) {
    auto magnitude = static_cast<std::uint64_t>(tenths);                // truncated
    ExtendedReal rest = tenths - static_cast<ExtendedReal>(magnitude);  // exact
    if (rest > 0.5L || (rest == 0.5L && magnitude % 2 == 1)) ++magnitude;
    if (std::signbit(value)) out.push_back('-');
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, magnitude / 10).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
    out.push_back('.');
    out.push_back(static_cast<char>('0' + magnitude % 10));
    return;
  }
  // Huge values, infinities and NaN are rare enough for the C library.
  char digits[512];  // the largest double has 309 digits before the point
  int n = std::snprintf(digits, sizeof digits, "%.1f", value);
  if (n > 0)
    out.append(digits, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof digits - 1));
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

void appendValue(const DirectiveValue& value, std::string& out) {
  switch (value.kind) {
    case DirectiveValue::none:
      return;
    case DirectiveValue::integer: {
      char digits[16];
      char* end = std::to_chars(digits, digits + sizeof digits, value.integerValue).ptr;
      out.append(digits, static_cast<std::size_t>(end - digits));
      return;
    }
    case DirectiveValue::oneDecimal:
      appendOneDecimal(value.realValue, out);
      return;
    case DirectiveValue::text:
      out.append(value.textValue);
      return;
  }
}

std::size_t valueLength(const DirectiveValue& value) {
  switch (value.kind) {
    case DirectiveValue::integer:
      return integerLength(value.integerValue);
    case DirectiveValue::text:
      return value.textValue.size();
    case DirectiveValue::oneDecimal: {
      std::string text;
      appendOneDecimal(value.realValue, text);
      return text.size();
    }
    case DirectiveValue::none:
      break;
  }
  return 0;
}

}  // namespace rating
