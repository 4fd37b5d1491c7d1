#include "extended/short_decimal.h"

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <limits>
#include <string_view>

#include "extended/conversions.h"
#include "extended/decimal.h"

namespace rating::portable {

Extended extendedFromShortDecimal(std::uint64_t magnitude, int fractionDigits, bool negative) {
  assert(fractionDigits >= 0 && fractionDigits <= kShortDigits);
  // The digits through the general decimal input. (A multiplication by a
  // table of reciprocals of 10^k took no fewer instructions on `make bench`'s
  // players-1k run of a RATING_PORTABLE_EXTENDED build, 9,961,609 against
  // 9,887,243 this way: floatFromShortDecimal below rarely comes here.)
  char digits[20];
  char* last = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  DecimalText number;
  number.negative = negative;
  number.integerDigits = std::string_view(digits, static_cast<std::size_t>(last - digits));
  number.exponent = -fractionDigits;
  return extendedFromDecimal(number);
}

float floatFromShortDecimal(std::uint64_t magnitude, int fractionDigits, bool negative) {
  assert(fractionDigits >= 0 && fractionDigits <= kShortDigits);
#if FLT_EVAL_METHOD == 0
  // Where doubles are IEEE binary64 and evaluated as such, one division of
  // a significand below 2^53 by 10^k (k <= 22, exact) is correctly rounded:
  // y lies within half a double step of the exact quotient x, and so does
  // x rounded to 64 bits. Unless y is within two double steps of a float
  // midpoint, all three round to the same float. On `make bench`'s
  // players-1k run of a RATING_PORTABLE_EXTENDED build, the run takes
  // 9,887,243 instructions with this path and 68,040,288 without it, where
  // every value takes the general decimal input.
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
