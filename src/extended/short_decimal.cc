#include "extended/short_decimal.h"

#include <array>
#include <bit>
#include <cassert>
#include <cfloat>
#include <limits>

namespace rating::portable {
namespace {

// 10^0 to 10^kShortDigits, each exact in double.
constexpr std::array<double, kShortDigits + 1> kPowersOfTen = [] {
  std::array<double, kShortDigits + 1> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

}  // namespace

std::optional<float> floatFromShortDecimal(std::uint64_t magnitude, int fractionDigits,
                                           bool negative) {
  assert(magnitude < 1'000'000'000'000'000u && fractionDigits >= 0 &&
         fractionDigits <= kShortDigits);
#if FLT_EVAL_METHOD == 0
  // Where doubles are IEEE binary64 and evaluated as such (every build of
  // the program; elsewhere every value takes the exact way, with the same
  // results), one division of a significand below 2^53 by an exact power of
  // ten is correctly rounded: y lies within half a double step of the exact
  // quotient x, and so does x rounded to 64 bits. Unless y is within two
  // double steps of a float midpoint, all three round to the same float.
  // Zero is no midpoint, and keeps its sign.
  static_assert(std::numeric_limits<double>::is_iec559);
  double y =
      static_cast<double>(magnitude) / kPowersOfTen[static_cast<std::size_t>(fractionDigits)];
  // The 29 bits of y below a float's significand, less a midpoint's 2^28
  // and two steps: within two steps of the midpoint they read 0 to 4.
  constexpr std::uint64_t kLow = (std::uint64_t{1} << 29) - 1, kMidpoint = std::uint64_t{1} << 28;
  std::uint64_t fromMidpoint = (std::bit_cast<std::uint64_t>(y) - (kMidpoint - 2)) & kLow;
  if (fromMidpoint > 4) {
    auto f = static_cast<float>(y);
    return negative ? -f : f;
  }
#else
  (void)magnitude, (void)fractionDigits, (void)negative;
#endif
  return std::nullopt;
}

}  // namespace rating::portable
