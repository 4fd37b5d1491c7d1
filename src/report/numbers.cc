#include "report/numbers.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace rating {
namespace {

// White space as the C library's isspace sees it in the "C" locale.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

const char* skipSpace(const char* p, const char* end) {
  while (p != end && isSpace(*p)) ++p;
  return p;
}

// Powers of ten that a long double holds exactly (5^27 < 2^64).
constexpr int kExactPowers = 27;
constexpr auto kPowersOfTen = [] {
  std::array<ExtendedReal, kExactPowers + 1> p{};
  p[0] = 1;
  for (int i = 1; i <= kExactPowers; ++i) p[i] = p[i - 1] * 10;
  return p;
}();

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

// The general real rule, for numbers the short form below does not cover.
float readAnyReal(std::string_view text, std::size_t* used) {
  const char* end = text.data() + text.size();
  const char* start = skipSpace(text.data(), end);
  const char* p = start;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // Up to 19 digits are gathered in a 64-bit significand; `scale` is the
  // decimal exponent of its last digit.
  std::uint64_t significand = 0;
  int taken = 0;
  int scale = 0;
  bool exact = true;
  const char* digitsStart = p;
  for (; p != end && isDigit(*p); ++p) {
    if (taken < 19) {
      significand = significand * 10 + static_cast<std::uint64_t>(*p - '0');
      taken += significand != 0;
    } else {
      ++scale;
      exact = false;
    }
  }
  std::size_t digits = static_cast<std::size_t>(p - digitsStart);
  if (p != end && *p == '.') {
    const char* fraction = ++p;
    for (; p != end && isDigit(*p); ++p) {
      if (taken < 19) {
        significand = significand * 10 + static_cast<std::uint64_t>(*p - '0');
        taken += significand != 0;
        --scale;
      } else {
        exact = false;
      }
    }
    digits += static_cast<std::size_t>(p - fraction);
  }
  if (digits == 0) {
    if (used) *used = 0;
    return 0.0f;
  }
  if (p != end && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    bool negativeExponent = false;
    if (q != end && (*q == '+' || *q == '-')) negativeExponent = *q++ == '-';
    if (q != end && isDigit(*q)) {
      int exponent = 0;
      for (; q != end && isDigit(*q); ++q) {
        if (exponent < 100000) exponent = exponent * 10 + (*q - '0');
      }
      scale += negativeExponent ? -exponent : exponent;
      p = q;
    }
  }
  if (used) *used = static_cast<std::size_t>(p - text.data());
  // Fast path: an exact significand and an exact power of ten. One
  // multiplication or division rounds the exact result once, to the nearest
  // long double, as a full conversion does.
  if (exact && scale >= -kExactPowers && scale <= kExactPowers) {
    ExtendedReal value = static_cast<ExtendedReal>(significand);
    value = scale < 0 ? value / kPowersOfTen[static_cast<std::size_t>(-scale)]
                      : value * kPowersOfTen[static_cast<std::size_t>(scale)];
    return static_cast<float>(negative ? -value : value);
  }
  // Otherwise the C library converts the prefix, correctly rounded to the
  // nearest long double (infinity beyond its range). The program never
  // leaves the "C" locale, so the full stop is the decimal point there too.
  std::string number(start, p);
  return static_cast<float>(std::strtold(number.c_str(), nullptr));
}

}  // namespace

float readReal(std::string_view text, std::size_t* used) {
  // The short form of every report value: a sign, at most 19 digits with an
  // optional full stop among them, and no exponent. Its digits make an exact
  // 64-bit significand, and one division by an exact power of ten rounds the
  // exact value once, as the general rule does. Anything else, white space
  // before the number included, is left to the general rule.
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
  ExtendedReal value =
      static_cast<ExtendedReal>(significand) / kPowersOfTen[static_cast<std::size_t>(fraction)];
  return static_cast<float>(negative ? -value : value);
}

std::int32_t truncateToInt32(ExtendedReal value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0L) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0L) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::int32_t saturatingDifference(std::int32_t a, std::int32_t b) {
  std::int64_t d = static_cast<std::int64_t>(a) - b;
  if (d > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (d < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(d);
}

}  // namespace rating
