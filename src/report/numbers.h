// How numbers are read from report text, and the difference of two integers
// as the table shows it. (Reals become integers by truncateToInt32, in
// extended/conversions.h.)
//
// Reals are held as 32-bit floats; arithmetic on them is done in Extended,
// the format with a 64-bit significand (extended/extended.h), so every build
// prints the same numbers.
#ifndef RATING_REPORT_NUMBERS_H_
#define RATING_REPORT_NUMBERS_H_

#include <cstdint>
#include <limits>
#include <string_view>

namespace rating {

static_assert(std::numeric_limits<float>::is_iec559, "float must be IEEE 754 binary32");

// The integer rule: leading white space is skipped, then an optional sign and
// decimal digits up to the first other byte. No digits give 0. A value beyond
// the 32-bit signed range saturates at its limit.
std::int32_t readInteger(std::string_view text);

// The integer rule on the bytes [p, end), for a caller that already holds
// pointers (the row scan); readInteger is this on a view. Defined here so
// that the row scan reads its seventh value in its own loop, without a call.
inline std::int32_t readIntegerAt(const char* p, const char* end) {
  // White space as the C library's isspace sees it in the "C" locale.
  while (p != end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // Accumulated as a negative number so that the lowest value fits as well.
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  std::int64_t value = 0;
  for (; p != end && static_cast<unsigned char>(*p - '0') < 10; ++p) {
    value = value * 10 - (*p - '0');
    if (value < kLow) value = kLow;
  }
  if (!negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

// The real rule: leading white space is skipped, then the longest prefix that
// forms a decimal number is taken: an optional sign, digits with at most one
// full stop among them, and an optional exponent (e or E, an optional sign, at
// least one digit). The decimal point is always the full stop. The prefix is
// rounded once to the nearest Extended and that to the nearest float; a
// value beyond the float range becomes an infinity. Any number of digits and
// any exponent are read, in time linear in the text's length (by
// readDecimal, extended/decimal.h). Text that does not begin a number gives
// 0. When `used` is given, it receives the number of bytes read, white space
// included (0 where there is no number).
float readReal(std::string_view text, std::size_t* used = nullptr);

// a - b, saturated at the 32-bit signed limits.
std::int32_t saturatingDifference(std::int32_t a, std::int32_t b);

}  // namespace rating

#endif  // RATING_REPORT_NUMBERS_H_
