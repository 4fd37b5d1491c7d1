#include "extended/short_decimal.h"

#include <array>
#include <bit>
#include <cfloat>
#include <limits>

#include "extended/arithmetic.h"
#include "extended/conversions.h"
#include "extended/rounding.h"

namespace rating::portable {
namespace {

// floor(2^shift / 5^k) for k = 1 to 19, each between 2^127 and 2^128, as two
// words: the reciprocals of the short decimal form's divisors.
struct Reciprocal {
  std::uint64_t high = 0, low = 0;
  int shift = 0;
  std::uint64_t powerOfFive = 0;
};
constexpr auto kReciprocals = [] {
  std::array<Reciprocal, kShortDigits + 1> table{};
  std::uint64_t power = 1;
  for (int k = 1; k <= kShortDigits; ++k) {
    power *= 5;
    Reciprocal& r = table[static_cast<std::size_t>(k)];
    r.powerOfFive = power;
    r.shift = 127 + std::bit_width(power);
    // Long division of 2^shift by 5^k, one quotient bit at a time.
    std::uint64_t remainder = 1;
    for (int i = 0; i < r.shift; ++i) {
      remainder <<= 1;
      std::uint64_t bit = remainder >= power ? 1 : 0;
      if (bit) remainder -= power;
      r.high = (r.high << 1) | (r.low >> 63);
      r.low = (r.low << 1) | bit;
    }
  }
  return table;
}();

}  // namespace

Extended extendedFromShortDecimal(std::uint64_t magnitude, int fractionDigits, bool negative) {
  assert(fractionDigits >= 0 && fractionDigits <= kShortDigits);
  if (magnitude == 0) return zero(negative);
  if (fractionDigits == 0) return extendedFromInteger(magnitude, negative);
  // magnitude / 10^k = n / 5^k * 2^(-shift-k) with n the magnitude shifted
  // to the top. P = n * floor(2^s / 5^k) falls short of n * 2^s / 5^k by less
  // than 2^64, while that exact quotient, unless it is a whole number, lies
  // at least 2^125 / 5^19 > 2^80 away from every multiple of 2^125. So P has
  // the exact quotient's significand and rounding bit, and something below
  // them; only a whole quotient, which P shows as a run of ones or zeros
  // below the rounding bit, is checked by division.
  const Reciprocal& r = kReciprocals[static_cast<std::size_t>(fractionDigits)];
  int shift = std::countl_zero(magnitude);
  std::uint64_t n = magnitude << shift;
  std::uint64_t aHigh, p0, bHigh, bLow;
  multiply64(n, r.low, aHigh, p0);
  multiply64(n, r.high, bHigh, bLow);
  std::uint64_t p1 = aHigh + bLow;
  std::uint64_t p2 = bHigh + (p1 < aHigh ? 1 : 0);
  std::uint64_t run = p1 & ~kTop;  // bits 126 to 64 of P
  if (run == 0 || run == ~kTop) {
    if (magnitude % r.powerOfFive == 0) {
      Extended whole = extendedFromInteger(magnitude / r.powerOfFive, negative);
      whole.signExponent = static_cast<std::uint16_t>(whole.signExponent - fractionDigits);
      return whole;
    }
  }
  int top = (p2 & kTop) != 0 ? 191 : 190;
  std::uint64_t significand = top == 191 ? p2 : (p2 << 1) | (p1 >> 63);
  std::uint64_t roundingBit = top == 191 ? p1 & kTop : (p1 << 1) & kTop;
  return roundPack(negative, top - r.shift - shift - fractionDigits, significand, roundingBit | 1);
}

float floatFromShortDecimal(std::uint64_t magnitude, int fractionDigits, bool negative) {
  assert(fractionDigits >= 0 && fractionDigits <= kShortDigits);
#if FLT_EVAL_METHOD == 0
  // Where doubles are IEEE binary64 and evaluated as such, one division of
  // a significand below 2^53 by 10^k (k <= 22, exact) is correctly rounded:
  // y lies within half a double step of the exact quotient x, and so does
  // x rounded to 64 bits. Unless y is within two double steps of a float
  // midpoint, all three round to the same float. (This takes a quarter of
  // the instructions of the 64-bit rounding.)
  static_assert(std::numeric_limits<double>::is_iec559);
  constexpr auto kPowers = [] {
    std::array<double, 23> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
  }();
  if (magnitude != 0 && magnitude < (std::uint64_t{1} << 53) && fractionDigits <= 22) {
    double y = static_cast<double>(magnitude) / kPowers[static_cast<std::size_t>(fractionDigits)];
    // The 29 bits of y below a float's significand; a midpoint has 2^28.
    std::uint64_t low = std::bit_cast<std::uint64_t>(y) & ((std::uint64_t{1} << 29) - 1);
    std::uint64_t distance = low > (1u << 28) ? low - (1u << 28) : (1u << 28) - low;
    if (distance > 2) {
      auto f = static_cast<float>(y);
      return negative ? -f : f;
    }
  }
#endif
  return toFloat(extendedFromShortDecimal(magnitude, fractionDigits, negative));
}

}  // namespace rating::portable
