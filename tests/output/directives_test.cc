/*
 * Checks the text and length of directive values and the directive table itself. One-decimal
 * values go through valueText and must match snprintf's "%.1f" byte for byte. The cases are
 * hand-picked edges, random differences of small floats, and whole numbers beyond 2^64 built as
 * sums in Extended. valueLength must equal each text's length. Integers must read as
 * std::to_string writes them. The signs in kDirectives must be exactly those the manual page
 * documents, and findDirective must find each entry by its own sign and reject every other sign.
 */
#include "output/directives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <string>

#include "extended/extended.h"
#include "output/expansion_helpers.h"

namespace rating {
namespace {

// The reference text; 512 bytes hold any "%.1f" of a double, whose widest case, the largest finite
// value, has 309 integer digits plus sign, point and one decimal.
std::string printfOneDecimal(double v) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

// Every text is also checked against valueLength, so a length that disagrees with the written text
// fails here even when the text itself is right.
std::string oneDecimal(double v) {
  DirectiveValue value;
  value.kind = DirectiveValue::oneDecimal;
  value.realValue = v;
  std::string text = test::valueString(value);
  EXPECT_EQ(valueLength(value), text.size());
  return text;
}

TEST(Directives, OneDecimalIsWrittenExactlyAsPrintfWritesIt) {
  const double inf = std::numeric_limits<double>::infinity();
  // Signed zeros and -0.04, which rounds to "-0.0"; decimals such as 0.05 whose binary value lies
  // just off the written midpoint; values around 1e17 to 1e19; infinities and NaN; a float widened
  // to double (5.4f); 99999.95, whose rounding carries; and a subnormal.
  const double cases[] = {0.0,      -0.0,    0.05,   0.15,         0.25,
                          0.35,     -0.04,   -0.05,  7.5,          0.9000000953674316,
                          1e17,     1e18,    1.5e18, 1e19,         1e300,
                          -1e300,   inf,     -inf,   std::nan(""), 5.4f,
                          99999.95, 2.5e-320};
  for (double v : cases) {
    SCOPED_TRACE(v);
    EXPECT_EQ(oneDecimal(v), printfOneDecimal(v));
  }
  // Fixed seed, so a failure repeats. Both floats have at most 17 significant bits and exponents
  // of 0 to -19, so their difference is exact in a double.
  std::mt19937_64 random(99);
  for (int i = 0; i < 20000; ++i) {
    // Floats and their differences, as the column sums produce them.
    float a = std::ldexp(static_cast<float>(random() % 100000), -static_cast<int>(random() % 20));
    float b = std::ldexp(static_cast<float>(random() % 100000), -static_cast<int>(random() % 20));
    double v = static_cast<double>(a) - static_cast<double>(b);
    // ASSERT stops the loop at the first mismatch, instead of reporting up to 20000 of them.
    ASSERT_EQ(oneDecimal(v), printfOneDecimal(v)) << v;
  }
}

TEST(Directives, OneDecimalOfSumsBeyond2To64IsWrittenAsPrintfWritesIt) {
  // Whole numbers beyond 2^64 are written from 32-bit limbs: each limb
  // boundary, the largest double, and column sums of four floats from 3e20
  // up, as the table makes them.
  const double cases[] = {
      0x1p64,   0x1p64 + 0x1p12,        0x1.fffffffffffffp64,
      0x1p84,  // the significand's lowest bit on a limb boundary
      0x1.8p96, 0x1.0000000000001p116,  3e20,
      -3e20,    1.7976931348623157e308, 4.0 * std::numeric_limits<float>::max()};
  for (double v : cases) {
    SCOPED_TRACE(v);
    EXPECT_EQ(oneDecimal(v), printfOneDecimal(v));
  }
  std::mt19937_64 random(2064);
  for (int i = 0; i < 20000; ++i) {
    Extended sum = extendedFromInteger(0);
    for (int k = 0; k < 4; ++k) {
      float column = std::ldexp(static_cast<float>(0x800000 + random() % 0x800000),
                                static_cast<int>(46 + random() % 59));  // 5.9e20 to 3.4e38
      // One column in four is negated, so sums that cancel partly are covered too.
      sum = sum + extendedFromFloat(random() % 4 == 0 ? -column : column);
    }
    double v = toDouble(sum);
    ASSERT_EQ(oneDecimal(v), printfOneDecimal(v)) << v;
  }
}

TEST(Directives, IntegerLengthsMatchTheirText) {
  // The int32 extremes are included; the minimum is written as -2147483647 - 1 because the literal
  // 2147483648 is not an int.
  for (std::int32_t v : {0, 9, 10, -1, -9, -10, 99999, -100000, 2147483647, -2147483647 - 1}) {
    SCOPED_TRACE(v);
    DirectiveValue value;
    value.kind = DirectiveValue::integer;
    value.integerValue = v;
    std::string text = test::valueString(value);
    EXPECT_EQ(text, std::to_string(v));
    EXPECT_EQ(valueLength(value), text.size());
  }
}

TEST(Directives, TheManualPageListsExactlyTheSignsOfTheTable) {
  // Each directive is an entry of the manual page: ".TP" and then ".B %x".
  std::ifstream page(RATING_SOURCE_DIR "/docs/rating.1.in");
  ASSERT_TRUE(page);
  std::string documented, previous, line;
  while (std::getline(page, line)) {
    // A documented sign is the fifth character of a five-character ".B %x" line directly after
    // ".TP"; other mentions of a sign on the page are not counted.
    if (previous == ".TP" && line.size() == 5 && line.compare(0, 4, ".B %") == 0) {
      documented += line[4];
    }
    previous = line;
  }
  std::string table;
  for (const Directive& directive : kDirectives) table += directive.sign;
  // Both are sorted so that order does not matter, while a duplicate on either side still makes
  // the strings differ.
  std::sort(documented.begin(), documented.end());
  std::sort(table.begin(), table.end());
  EXPECT_EQ(documented, table);  // each once, none missing, none more
  EXPECT_EQ(table, "#@CDILNPRSTWilnpt");
}

TEST(Directives, AnUnknownSignIsNoDirective) {
  for (const Directive& directive : kDirectives) {
    SCOPED_TRACE(directive.sign);
    EXPECT_EQ(findDirective(directive.sign), &directive);
  }
  // '%', a NUL, a space and a byte above 127 are among the signs that must find nothing.
  for (char sign : {'%', 'x', 'r', 'd', 'A', '\0', ' ', '\xA0'}) {
    SCOPED_TRACE(static_cast<int>(sign));
    EXPECT_EQ(findDirective(sign), nullptr);
  }
}

}  // namespace
}  // namespace rating
