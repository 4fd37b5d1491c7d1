#include "report/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

namespace rating {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(Numbers, IntegerRule) {
  struct Case {
    std::string_view text;
    std::int32_t want;
  } cases[] = {
      {"42", 42},
      {"  \t-17x", -17},
      {"+5", 5},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"14.9", 14},
      {"007", 7},
      {"2147483647", kMax},
      {"2147483648", kMax},
      {"99999999999999999999", kMax},
      {"-2147483648", kMin},
      {"-99999999999999999999", kMin},
      {" \v\f\r\n9", 9},
      {"- 5", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(readInteger(c.text), c.want);
  }
}

TEST(Numbers, RealRule) {
  struct Case {
    std::string_view text;
    float want;
  } cases[] = {
      {"12.5", 12.5f},
      {"  -3", -3.0f},
      {"+.5", 0.5f},
      {"7.", 7.0f},
      {"12,5", 12.0f},
      {"1.2.3", 1.2f},
      {"1e3", 1000.0f},
      {"1E+2x", 100.0f},
      {"2e", 2.0f},
      {"2e+", 2.0f},
      {"-", 0.0f},
      {".", 0.0f},
      {"inf", 0.0f},
      {"nan", 0.0f},
      {"0x1p3", 0.0f},
      {"", 0.0f},
      {"1543.2", 1543.199951171875f},
      {"876.4", 876.4000244140625f},
      {"1e999", std::numeric_limits<float>::infinity()},
      {"-1e999", -std::numeric_limits<float>::infinity()},
      {"1e-999", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(readReal(c.text), c.want);
  }
}

TEST(Numbers, ARealEndsWithItsView) {
  // The digits go on past the end of each view: a number must be read from
  // the view alone, in the short form and in the general rule alike.
  const std::string shortForm = "1234.5678 9";
  const std::string withExponent = "1234.5678e-3" + std::string(30, '0');
  struct Case {
    const std::string& text;
    std::size_t length;
    float want;
    std::size_t used;
  } cases[] = {
      {shortForm, 1, 1.0f, 1},
      {shortForm, 2, 12.0f, 2},
      {shortForm, 4, 1234.0f, 4},
      {shortForm, 5, 1234.0f, 5},
      {shortForm, 6, 1234.5f, 6},
      {shortForm, 8, 1234.567f, 8},
      {withExponent, 2, 12.0f, 2},
      {withExponent, 6, 1234.5f, 6},
      {withExponent, 9, 1234.5678f, 9},
      {withExponent, 10, 1234.5678f, 9},  // "e" or "e-" without a digit is not read
      {withExponent, 11, 1234.5678f, 9},
      {withExponent, 12, 1.2345678f, 12},
      {withExponent, 13, 1234.5678e-30f, 13},
      {withExponent, 42, 0.0f, 42},
  };
  for (const Case& c : cases) {
    std::string_view view(c.text.data(), c.length);
    SCOPED_TRACE(view);
    std::size_t used = 0;
    EXPECT_EQ(readReal(view, &used), c.want);
    EXPECT_EQ(used, c.used);
  }
  // More than 19 digits: the general rule, cut by the view inside its digits.
  const std::string digits = "12345678901234567890123456789";
  for (std::size_t length : {18u, 19u, 20u, 21u, 25u}) {
    std::string_view view(digits.data(), length);
    SCOPED_TRACE(view);
    EXPECT_EQ(readReal(view), std::strtof(std::string(view).c_str(), nullptr));
  }
}

TEST(Numbers, RealRuleRoundsTwiceThroughExtendedPrecision) {
  // Just above the midpoint between 1 and the next float, by less than half
  // a long double step: the long double is the midpoint itself, which then
  // rounds to even, 1. A direct conversion to float gives the float above.
  const char* text = "1.0000000596046447753906251";
  EXPECT_EQ(readReal(text), 1.0f);
  EXPECT_EQ(std::strtof(text, nullptr), std::nextafter(1.0f, 2.0f));
  // Well beside the midpoint both ways agree.
  EXPECT_EQ(readReal("1.00000006"), std::strtof("1.00000006", nullptr));
}

TEST(Numbers, ShortAndLongDecimalsRoundAsTheCLibrary) {
  // The rule's definition: the nearest x87 long double, then the nearest
  // float. Random decimals of 1 to 22 digits cross from the one-pass form (up
  // to 19 digits) to the general conversion.
#if LDBL_MANT_DIG != 64
  GTEST_SKIP() << "the reference is the x87 long double";
#endif
  std::mt19937 random(8);
  for (int i = 0; i < 20000; ++i) {
    std::string text = random() % 2 ? "-" : "";
    std::size_t digits = 1 + random() % 22;
    std::size_t point = random() % (digits + 1);
    for (std::size_t d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    ASSERT_EQ(readReal(text), static_cast<float>(std::strtold(text.c_str(), nullptr))) << text;
  }
}

TEST(Numbers, DifferenceSaturates) {
  EXPECT_EQ(saturatingDifference(0, kMin), kMax);
  EXPECT_EQ(saturatingDifference(kMin, 1), kMin);
  EXPECT_EQ(saturatingDifference(9, 10), -1);
}

}  // namespace
}  // namespace rating
