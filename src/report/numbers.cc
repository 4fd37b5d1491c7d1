#include "report/numbers.h"

#include "extended/extended.h"

namespace rating {
namespace {

// White space as the C library's isspace sees it in the "C" locale.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

const char* skipSpace(const char* p, const char* end) {
  while (p != end && isSpace(*p)) ++p;
  return p;
}

}  // namespace

std::int32_t readInteger(std::string_view text) {
  const char* end = text.data() + text.size();
  const char* p = skipSpace(text.data(), end);
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // Accumulated as a negative number so that the lowest value fits as well.
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  std::int64_t value = 0;
  for (; p != end && isDigit(*p); ++p) {
    value = value * 10 - (*p - '0');
    if (value < kLow) value = kLow;
  }
  if (!negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

namespace {

// The general real rule: the number's digits and exponent are taken apart
// here and rounded once, to the nearest Extended, by extendedFromDecimal.
float readAnyReal(std::string_view text, std::size_t* used) {
  const char* end = text.data() + text.size();
  const char* p = skipSpace(text.data(), end);
  DecimalText number;
  if (p != end && (*p == '+' || *p == '-')) number.negative = *p++ == '-';
  const char* integerStart = p;
  while (p != end && isDigit(*p)) ++p;
  number.integerDigits = std::string_view(integerStart, static_cast<std::size_t>(p - integerStart));
  if (p != end && *p == '.') {
    const char* fractionStart = ++p;
    while (p != end && isDigit(*p)) ++p;
    number.fractionDigits =
        std::string_view(fractionStart, static_cast<std::size_t>(p - fractionStart));
  }
  if (number.integerDigits.empty() && number.fractionDigits.empty()) {
    if (used) *used = 0;
    return 0.0f;
  }
  if (p != end && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    bool negativeExponent = false;
    if (q != end && (*q == '+' || *q == '-')) negativeExponent = *q++ == '-';
    if (q != end && isDigit(*q)) {
      // Beyond a million the exponent alone puts any line's number out of
      // the float range; larger ones are held there.
      std::int64_t exponent = 0;
      for (; q != end && isDigit(*q); ++q) {
        if (exponent < 1000000) exponent = exponent * 10 + (*q - '0');
      }
      number.exponent = negativeExponent ? -exponent : exponent;
      p = q;
    }
  }
  if (used) *used = static_cast<std::size_t>(p - text.data());
  return toFloat(extendedFromDecimal(number));
}

}  // namespace

float readReal(std::string_view text, std::size_t* used) {
  // The short form of every report value: a sign, at most 19 digits with an
  // optional full stop among them, and no exponent. Its digits make an exact
  // 64-bit significand, and floatFromShortDecimal rounds its quotient by a
  // power of ten once, as the general rule does. Anything else, white space
  // before the number included, is left to the general rule. With every
  // value through the general rule, `make bench`'s players-1k run took
  // 62,598,278 instructions against 5,428,393, and typical 992,044 against
  // 312,514.
  const char* p = text.data();
  const char* end = p + text.size();
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::uint64_t significand = 0;
  const char* digits = p;
  for (; p != end && isDigit(*p); ++p)
    significand = significand * 10 + static_cast<unsigned>(*p - '0');
  std::ptrdiff_t count = p - digits;
  std::ptrdiff_t fraction = 0;
  if (p != end && *p == '.') {
    const char* fractionStart = ++p;
    for (; p != end && isDigit(*p); ++p)
      significand = significand * 10 + static_cast<unsigned>(*p - '0');
    fraction = p - fractionStart;
    count += fraction;
  }
  if (count == 0 || count > 19 || (p != end && (*p | 0x20) == 'e')) return readAnyReal(text, used);
  if (used) *used = static_cast<std::size_t>(p - text.data());
  return floatFromShortDecimal(significand, static_cast<int>(fraction), negative);
}

std::int32_t saturatingDifference(std::int32_t a, std::int32_t b) {
  std::int64_t d = static_cast<std::int64_t>(a) - b;
  if (d > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (d < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(d);
}

}  // namespace rating
