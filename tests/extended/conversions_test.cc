// The conversions out of the extended format that every build shares: a
// value truncated to a 32-bit integer.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "extended/decimal_text_helpers.h"
#include "extended/extended.h"

namespace rating {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Builds each case's value from text through the same split that the decimal input takes, so the
// cases read as written.
Extended decimal(const std::string& text) { return extendedFromDecimal(test::splitDecimal(text)); }

// Truncation goes toward zero, so -40.725 gives -40 and -0.999 gives 0; values past either bound
// clamp to it, so 2147483647.9 gives kMax; infinity minus infinity is a NaN and gives 0.
TEST(Conversions, TruncationSaturatesAndMapsNaNToZero) {
  const Extended infinity = extendedFromFloat(std::numeric_limits<float>::infinity());
  struct Case {
    Extended value;
    std::int32_t want;
  } cases[] = {
      {decimal("-40.725"), -40},
      {decimal("-50.3"), -50},
      {decimal("0.999"), 0},
      {decimal("-0.999"), 0},
      {decimal("2147483646.9"), kMax - 1},
      {decimal("2147483647.9"), kMax},
      {decimal("1000000000000000000000000000000"), kMax},
      {decimal("-2147483647.99"), kMin + 1},
      {decimal("-2147483648.5"), kMin},
      {decimal("-1000000000000000000000000000000"), kMin},
      {infinity, kMax},
      {negate(infinity), kMin},
      {infinity - infinity, 0},
  };
  for (const Case& c : cases) {
    // Shows the value as a double, so a failing case can be told apart.
    SCOPED_TRACE(toDouble(c.value));
    EXPECT_EQ(truncateToInt32(c.value), c.want);
  }
}

}  // namespace
}  // namespace rating
