#include "output/directives.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "report/numbers.h"

namespace rating {
namespace {

void appendInteger(std::int32_t value, std::string& text) {
  char digits[16];
  std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, static_cast<std::size_t>(r.ptr - digits));
}

void appendTruncated(float value, std::string& text) {
  appendInteger(truncateToInt32(static_cast<ExtendedReal>(value)), text);
}

// One decimal, rounded as printf rounds; infinities and NaN print as words.
void appendOneDecimal(double value, std::string& text) {
  char digits[512];  // the largest double has 309 digits before the point
  int n = std::snprintf(digits, sizeof digits, "%.1f", value);
  if (n > 0) text.append(digits, static_cast<std::size_t>(n) < sizeof digits ? n : sizeof digits - 1);
}

}  // namespace

bool isDirective(char sign) { return sign != '\0' && std::strchr("#@CDILNPRSTWilnpt", sign); }

int& directiveWidth(ColumnWidths& widths, char sign) {
  switch (sign) {
    case 'N':
    case 'n': return widths.placeWidth;
    case 'R': return widths.nameWidth;
    case 'D': return widths.column1Width;
    case 'W': return widths.column2Width;
    case 'S': return widths.column3Width;
    case 'C': return widths.column4Width;
    case 'T': return widths.columnSumWidth;
    case 't': return widths.columnSumChangeWidth;
    case 'P': return widths.column5Width;
    case 'I': return widths.column6Width;
    case 'L': return widths.weightedWidth;
    case 'p': return widths.column5ChangeWidth;
    case 'i': return widths.column6ChangeWidth;
    case 'l': return widths.weightedChangeWidth;
    case '#': return widths.column7Width;
    default: return widths.column7ChangeWidth;  // '@'
  }
}

int directiveWidth(const ColumnWidths& widths, char sign) {
  return directiveWidth(const_cast<ColumnWidths&>(widths), sign);
}

bool isLeftAligned(char sign) { return sign == 'N' || sign == 'n' || sign == 'R'; }

bool appendDirectiveValue(char sign, const PlayerComparison& line, std::string& text) {
  const PlayerRecord* now = line.departed ? nullptr : line.newRecord;
  switch (sign) {
    case 'N': appendInteger(line.newPlace, text); return true;
    case 'n': appendInteger(line.oldPlace, text); return true;
    case 'R': text.append(line.name); return true;
    case 'p': appendInteger(line.column5Change, text); return true;
    case 'i': appendInteger(line.column6Change, text); return true;
    case 'l': appendInteger(line.weightedChange, text); return true;
    case '@': appendInteger(line.column7Change, text); return true;
    case 'P': appendTruncated(now ? now->column5 : 0.0f, text); return true;
    case 'I': appendTruncated(now ? now->column6 : 0.0f, text); return true;
    case 'L': appendTruncated(now ? now->weighted : 0.0f, text); return true;
    case '#': appendInteger(now ? now->column7 : 0, text); return true;
  }
  if (!now) return false;  // the columns below have no value on a departed line
  switch (sign) {
    case 'D': appendTruncated(now->column1, text); return true;
    case 'W': appendTruncated(now->column2, text); return true;
    case 'S': appendTruncated(now->column3, text); return true;
    case 'C': appendTruncated(now->column4, text); return true;
    case 'T': appendOneDecimal(line.newColumnSum, text); return true;
    case 't': appendOneDecimal(line.absColumnSumChange, text); return true;
  }
  return false;
}

}  // namespace rating
