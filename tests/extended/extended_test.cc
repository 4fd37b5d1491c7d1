// The program's own extended arithmetic against the x87 unit, operation by
// operation, where long double is the x87 format; and the behaviour every
// build must show.
#include "extended/extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "extended/decimal_text_helpers.h"
#include "report/numbers.h"

namespace rating {
namespace {

namespace p = portable;

constexpr bool kX87 = LDBL_MANT_DIG == 64;

float floatFromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// Operands that reach every case of the format: zeros of both signs,
// subnormal and extreme floats, infinities, NaNs with payloads, floats and
// their neighbours near powers of two, and plain random floats.
[[maybe_unused]] float randomFloat(std::mt19937_64& random) {
  std::uint32_t sign = (random() & 1) ? 0x80000000u : 0;
  std::uint32_t fraction = static_cast<std::uint32_t>(random()) & 0x7FFFFFu;
  switch (random() % 10) {
    case 0:
      return floatFromBits(sign);  // zero
    case 1:
      return floatFromBits(sign | (fraction | 1));  // subnormal
    case 2:
      return floatFromBits(sign | 0x7F800000u |
                           (random() % 3 == 0 ? 0 : fraction | 1));  // inf, NaN
    case 3:                                                          // huge or tiny
      return floatFromBits(sign | ((random() % 2 ? 250u : 1u) + random() % 5) << 23 | fraction);
    case 4:  // a few bits only, so that sums and differences cancel
      return floatFromBits(sign | static_cast<std::uint32_t>(120 + random() % 16) << 23 |
                           (fraction & 0x700000u));
    default:
      return floatFromBits(sign | static_cast<std::uint32_t>(random() % 255) << 23 | fraction);
  }
}

#if LDBL_MANT_DIG == 64
p::Extended fromHardware(long double x) {
  p::Extended e;
  std::memcpy(&e.significand, &x, 8);
  std::memcpy(&e.signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
  return e;
}
#endif

::testing::AssertionResult sameBits(p::Extended got, p::Extended want) {
  if (got.significand == want.significand && got.signExponent == want.signExponent)
    return ::testing::AssertionSuccess();
  char text[96];
  std::snprintf(text, sizeof text, "got %04x:%016llx, want %04x:%016llx", got.signExponent,
                static_cast<unsigned long long>(got.significand), want.signExponent,
                static_cast<unsigned long long>(want.significand));
  return ::testing::AssertionFailure() << text;
}

bool sameFloat(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
[[maybe_unused]] bool sameDouble(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

TEST(Extended, EveryOperationMatchesTheX87UnitOnRandomOperands) {
  if (!kX87) GTEST_SKIP() << "the reference is the x87 long double";
#if LDBL_MANT_DIG == 64
  std::mt19937_64 random(20261212);
  for (int i = 0; i < 300000; ++i) {
    // Operands straight from floats, and results of one operation on floats:
    // full 64-bit significands and exponents beyond the float range.
    long double h[2];
    p::Extended e[2];
    for (int k = 0; k < 2; ++k) {
      float x = randomFloat(random), y = randomFloat(random);
      p::Extended ex = p::extendedFromFloat(x), ey = p::extendedFromFloat(y);
      long double hx = x, hy = y;
      switch (random() % 4) {
        case 0:
          h[k] = hx, e[k] = ex;
          break;
        case 1:
          h[k] = hx + hy, e[k] = ex + ey;
          break;
        case 2:
          h[k] = hx * hy, e[k] = ex * ey;
          break;
        default:
          h[k] = hx - hy, e[k] = ex - ey;
          break;
      }
      ASSERT_TRUE(sameBits(e[k], fromHardware(h[k]))) << "operand " << x << " " << y;
    }
    SCOPED_TRACE(::testing::Message()
                 << static_cast<double>(h[0]) << " " << static_cast<double>(h[1]));
    ASSERT_TRUE(sameBits(e[0] + e[1], fromHardware(h[0] + h[1])));
    ASSERT_TRUE(sameBits(e[0] - e[1], fromHardware(h[0] - h[1])));
    ASSERT_TRUE(sameBits(e[0] * e[1], fromHardware(h[0] * h[1])));
    ASSERT_TRUE(sameBits(p::timesThreeQuarters(e[0]), fromHardware(h[0] * 0.75L)));
    ASSERT_TRUE(sameBits(p::timesQuarter(e[0]), fromHardware(h[0] * 0.25L)));
    ASSERT_TRUE(sameFloat(p::toFloat(e[0]), static_cast<float>(h[0])));
    ASSERT_TRUE(sameDouble(p::toDouble(e[0]), static_cast<double>(h[0])));
    std::int32_t truncated = std::isnan(h[0])         ? 0
                             : h[0] >= 2147483647.0L  ? 2147483647
                             : h[0] <= -2147483648.0L ? -2147483647 - 1
                                                      : static_cast<std::int32_t>(h[0]);
    ASSERT_EQ(p::truncateToInt32(e[0]), truncated);
    ASSERT_EQ(p::lessThan(e[0], e[1]), h[0] < h[1]);
    ASSERT_EQ(p::equal(e[0], e[1]), h[0] == h[1]);
    ASSERT_EQ(p::isNaN(e[0]), std::isnan(h[0]));
    ASSERT_EQ(p::isInfinite(e[0]), std::isinf(h[0]));
    ASSERT_EQ(p::signBit(e[0]), std::signbit(h[0]));
    ASSERT_TRUE(sameBits(p::absolute(e[0]), fromHardware(std::fabs(h[0]))));
    ASSERT_TRUE(sameBits(p::negate(e[0]), fromHardware(-h[0])));
  }
#endif
}

TEST(Extended, FloatMidpointsRoundTwiceAsTheX87UnitDoes) {
  if (!kX87) GTEST_SKIP() << "the reference is the x87 long double";
#if LDBL_MANT_DIG == 64
  // A float, plus half its step, plus or minus a little, rounded to 64 bits
  // and then to float: the second rounding sees an exact midpoint whenever
  // the little is below half a 64-bit step.
  std::mt19937_64 random(5);
  for (int i = 0; i < 100000; ++i) {
    float f = floatFromBits(static_cast<std::uint32_t>(random() % 0x7F7FFFFFu));
    float next = std::nextafter(f, std::numeric_limits<float>::infinity());
    float little = std::ldexp(f, -static_cast<int>(30 + random() % 40));
    if (random() % 2) little = -little;
    p::Extended half = p::extendedFromFloat(next) - p::extendedFromFloat(f);
    p::Extended mid = p::extendedFromFloat(f) + p::timesQuarter(half + half);
    p::Extended value = mid + p::extendedFromFloat(little);
    long double h = (static_cast<long double>(f) + ((static_cast<long double>(next) - f) * 0.5L)) +
                    static_cast<long double>(little);
    ASSERT_TRUE(sameBits(value, fromHardware(h)));
    ASSERT_TRUE(sameFloat(p::toFloat(value), static_cast<float>(h))) << f << " " << little;
  }
#endif
}

// Random decimal text: 1 to 60 digits, a full stop somewhere or nowhere, an
// exponent or none, and sometimes long runs of zeros or nines.
[[maybe_unused]] std::string randomDecimal(std::mt19937_64& random, bool withExponent) {
  std::string text = random() % 2 ? "-" : "";
  std::size_t digits = 1 + random() % 60;
  std::size_t point = random() % (digits + 2);
  char run = random() % 3 == 0 ? (random() % 2 ? '0' : '9') : 0;
  for (std::size_t d = 0; d < digits; ++d) {
    if (d == point) text += '.';
    text += run && d > 2 && random() % 8 ? run : static_cast<char>('0' + random() % 10);
  }
  if (withExponent) {
    text += random() % 2 ? "e" : "E";
    int exponent = static_cast<int>(random() % 120) - 70;
    if (random() % 20 == 0) exponent *= 100;
    text += std::to_string(exponent);
  }
  return text;
}

using test::splitDecimal;

TEST(Extended, DecimalInputMatchesStrtoldThenFloat) {
  if (!kX87) GTEST_SKIP() << "the reference is the x87 long double";
#if LDBL_MANT_DIG == 64
  std::mt19937_64 random(77);
  for (int i = 0; i < 100000; ++i) {
    std::string text = randomDecimal(random, i % 2 == 1);
    SCOPED_TRACE(text);
    long double h = std::strtold(text.c_str(), nullptr);
    p::Extended e = p::extendedFromDecimal(splitDecimal(text));
    ASSERT_TRUE(sameFloat(p::toFloat(e), static_cast<float>(h)));
    // Within the float range the 64-bit value itself is the same.
    if (std::fabs(h) > 1e-45L && std::fabs(h) < 1e38L) {
      ASSERT_TRUE(sameBits(e, fromHardware(h)));
    }
  }
#endif
}

// ±magnitude / 10^fraction in the short form: digits, with a full stop
// before the last `fraction` of them and at least one before it.
[[maybe_unused]] std::string shortDecimal(std::uint64_t magnitude, int fraction, bool negative) {
  std::string digits = std::to_string(magnitude);
  auto point = static_cast<std::size_t>(fraction);
  if (digits.size() <= point) digits.insert(0, point + 1 - digits.size(), '0');
  if (point > 0) digits.insert(digits.size() - point, ".");
  return (negative ? "-" : "") + digits;
}

#if LDBL_MANT_DIG == 64
// The door's float for the whole of `text`, for the tests against the x87
// long double.
float readWhole(const std::string& text) {
  DecimalRead read = readDecimal(text.data(), text.data() + text.size());
  EXPECT_EQ(read.end, text.data() + text.size()) << text;
  return read.value;
}
#endif

TEST(Extended, TheDecimalDoorReadsOneNumberAndTellsWhereItEnded) {
  // Each text is read from a range of its first `range` bytes (all of them
  // for npos); `used` bytes are the number, 0 where there is none.
  constexpr std::size_t kAll = std::string::npos;
  struct Case {
    std::string text;
    std::size_t range;
    float want;
    std::size_t used;
  } cases[] = {
      {"12.5 rest", kAll, 12.5f, 4},
      {"  \t-0.25x", kAll, -0.25f, 8},
      {"\v\f\r\n7", kAll, 7.0f, 5},
      {"+7", kAll, 7.0f, 2},
      {"-0", kAll, -0.0f, 2},
      {"-0.000", kAll, -0.0f, 6},
      {".5", kAll, 0.5f, 2},
      {"5.", kAll, 5.0f, 2},
      {"0.1", kAll, 0.1f, 3},
      {"1e5", kAll, 100000.0f, 3},
      {"1.5E-1|", kAll, 0.15f, 6},
      {"1e", kAll, 1.0f, 1},
      {"1e+", kAll, 1.0f, 1},
      {"2e-x", kAll, 2.0f, 1},
      {"123456789012345", kAll, 123456789012345.0f, 15},  // the most for the quick way
      {"1234567890123456", kAll, 1234567890123456.0f, 16},
      {"12345", 3, 123.0f, 3},
      {"1.25e3", 3, 1.2f, 3},
      {"1.25e3", 5, 1.25f, 4},
      {".", kAll, 0.0f, 0},
      {"-", kAll, 0.0f, 0},
      {"-.e1", kAll, 0.0f, 0},
      {"  ", kAll, 0.0f, 0},
      {"x1", kAll, 0.0f, 0},
      {"", kAll, 0.0f, 0},
  };
  for (const Case& c : cases) {
    std::string_view range = std::string_view(c.text).substr(0, c.range);
    SCOPED_TRACE(range);
    DecimalRead read = readDecimal(range.data(), range.data() + range.size());
    EXPECT_TRUE(sameFloat(read.value, c.want)) << read.value;
    EXPECT_EQ(static_cast<std::size_t>(read.end - range.data()), c.used);
  }
}

TEST(Extended, ShortDecimalsMatchOneHardwareDivision) {
  if (!kX87) GTEST_SKIP() << "the reference is the x87 long double";
#if LDBL_MANT_DIG == 64
  std::mt19937_64 random(3);
  long double powers[20] = {1};
  for (int k = 1; k < 20; ++k) powers[k] = powers[k - 1] * 10;
  for (int i = 0; i < 300000; ++i) {
    int digits = 1 + static_cast<int>(random() % 19);
    std::uint64_t magnitude = random() % 10;
    for (int d = 1; d < digits; ++d) magnitude = magnitude * 10 + random() % 10;
    if (i % 4 == 0) magnitude = (magnitude % 100000) * 5;  // many whole quotients
    int fraction = static_cast<int>(random() % 20);
    bool negative = random() % 2;
    long double h = static_cast<long double>(magnitude) / powers[fraction];
    if (negative) h = -h;
    std::string text = shortDecimal(magnitude, fraction, negative);
    ASSERT_TRUE(sameBits(p::extendedFromDecimal(splitDecimal(text)), fromHardware(h))) << text;
    ASSERT_TRUE(sameFloat(readWhole(text), static_cast<float>(h))) << text;
  }
#endif
}

TEST(Extended, ShortDecimalsToFloatMatchTheX87UnitNearFloatMidpoints) {
  if (!kX87) GTEST_SKIP() << "the reference is the x87 long double";
#if LDBL_MANT_DIG == 64
  // Float midpoints written with 16 to 19 significant digits, the last one
  // nudged: where a double division alone would round the other way.
  std::mt19937_64 random(11);
  long double powers[20] = {1};
  for (int k = 1; k < 20; ++k) powers[k] = powers[k - 1] * 10;
  int doubleAloneWrong = 0;
  for (int i = 0; i < 200000; ++i) {
    float f = std::ldexp(static_cast<float>(0x800000 + random() % 0x800000),
                         -static_cast<int>(random() % 60));
    long double midpoint = f + (static_cast<long double>(std::nextafter(f, 1e30f)) - f) / 2;
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.25Le", midpoint);  // d.ddd...e±XX
    int exponent = std::atoi(std::strchr(printed, 'e') + 1);
    int digits = 16 + static_cast<int>(random() % 4);
    std::uint64_t magnitude = static_cast<std::uint64_t>(printed[0] - '0');
    for (int d = 1; d < digits; ++d)
      magnitude = magnitude * 10 + static_cast<std::uint64_t>(printed[d + 1] - '0');
    magnitude += random() % 3;
    magnitude -= 1;
    int fraction = digits - 1 - exponent;
    if (fraction < 0 || fraction > 19) continue;
    bool negative = random() % 2;
    long double h = static_cast<long double>(magnitude) / powers[fraction];
    float want = static_cast<float>(negative ? -h : h);
    std::string text = shortDecimal(magnitude, fraction, negative);
    ASSERT_TRUE(sameFloat(readWhole(text), want)) << text;
    ASSERT_TRUE(sameFloat(p::toFloat(p::extendedFromDecimal(splitDecimal(text))), want)) << text;
    if (magnitude < (std::uint64_t{1} << 53) && fraction <= 19) {
      double alone = static_cast<double>(magnitude) / static_cast<double>(powers[fraction]);
      doubleAloneWrong += static_cast<float>(negative ? -alone : alone) != want;
    }
  }
  EXPECT_GT(doubleAloneWrong, 100);
#endif
}

TEST(Extended, ResultsBelowTheNormalRangeAreRefused) {
  // Where the x87 unit gives a subnormal, the format's own code asserts; the
  // program's values never come near (extended/arithmetic.h). Two denormals
  // may still make a normal value.
  const p::Extended minNormal = p::make(false, 1, p::kTop);
  const p::Extended denormal = p::make(false, 0, p::kTop >> 2);  // 2^-16384
  const p::Extended half = p::make(false, p::kBias - 1, p::kTop);
  const p::Extended largestDenormal = p::make(false, 0, p::kTop >> 1);  // 2^-16383
  EXPECT_TRUE(sameBits(largestDenormal + largestDenormal, minNormal));
#ifdef NDEBUG
  GTEST_SKIP() << "the assertions are off in this build; they run under the sanitizers";
#endif
  enum Operation { sum, difference, product, threeQuarters, quarter };
  struct Case {
    const char* what;
    Operation operation;
    p::Extended a, b;
  } cases[] = {
      {"least normal * 0.5", product, minNormal, half},
      {"least normal * 0.25", quarter, minNormal, {}},
      {"least normal * 0.75", threeQuarters, minNormal, {}},
      {"denormal + denormal", sum, denormal, denormal},
      {"cancellation", difference, p::make(false, 1, p::kTop | 1), minNormal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    switch (c.operation) {
      case sum:
        EXPECT_DEATH(c.a + c.b, "kMinExponent");
        break;
      case difference:
        EXPECT_DEATH(c.a - c.b, "kMinExponent");
        break;
      case product:
        EXPECT_DEATH(c.a * c.b, "kMinExponent");
        break;
      case threeQuarters:
        EXPECT_DEATH(p::timesThreeQuarters(c.a), "kMinExponent");
        break;
      case quarter:
        EXPECT_DEATH(p::timesQuarter(c.a), "kMinExponent");
        break;
    }
  }
}

TEST(Extended, InvalidOperationsGiveTheNegativeDefaultNaN) {
  p::Extended infinity = p::extendedFromFloat(std::numeric_limits<float>::infinity());
  p::Extended zero = p::extendedFromFloat(0.0f);
  for (p::Extended nan : {infinity - infinity, zero * infinity, p::negate(infinity) + infinity}) {
    EXPECT_TRUE(sameBits(nan, {0xC000000000000000u, 0xFFFF}));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(p::toFloat(nan)), 0xFFC00000u);
  }
  // Both paths of the build agree.
  // (Read at run time: a compiler folding inf - inf itself may make the NaN
  // positive.)
  volatile float runTimeInfinity = std::numeric_limits<float>::infinity();
  Extended hardInfinity = extendedFromFloat(runTimeInfinity);
  EXPECT_TRUE(signBit(hardInfinity - hardInfinity));
  EXPECT_FALSE(signBit(absolute(hardInfinity - hardInfinity)));
}

TEST(Extended, DecimalExtremesTakeBoundedWork) {
  struct Case {
    std::string text;
    float want;
  } cases[] = {
      {"1e1000000", std::numeric_limits<float>::infinity()},
      {"-1e1000000", -std::numeric_limits<float>::infinity()},
      {"1e-1000000", 0.0f},
      {std::string(100000, '9'), std::numeric_limits<float>::infinity()},
      {"0." + std::string(100000, '0') + "1", 0.0f},
      {"340282346638528859811704183484516925440" + std::string(5000, '0') + "e-5000",
       3.40282347e38f},
      // Just above the midpoint between 1 and the next float, by much less
      // than half a 64-bit step, after ten thousand digits.
      {"1.000000059604644775390625" + std::string(10000, '0') + "1", 1.0f},
      {"1.000000059604644775390625000000000000001", 1.0f},
      {"1.0000000596046447753906251", 1.0f},
      {"1.0000000596046448", 1.00000012f},
      // The least float subnormal and the midpoint under it.
      {"1.401298464324817e-45", 1.401298464324817e-45f},
      {"7.006492321624085354618647916449580656401309709382578858785341419448955413429303e-46",
       0.0f},
      {"7.0064923216240853546186479164495806564013097093825788587853414194489554134293031e-46",
       0.0f},
      {"7.00649232162409e-46", 1.401298464324817e-45f},
      // Exact midpoints between two neighbours of the format that lie on a
      // float midpoint as well, of 47 and 169 significant digits: each rounds
      // to the even neighbour, then to the even float. Cut short with a 1
      // for the rest, each would round up twice.
      {"44804482.000000000001818989403545856475830078125", 44804480.0f},
      {"7.006492321624085354998470626279972606300239400165057144954180052793753212080494207066351"
       "271036400356517574757270856544003721105319526518684369875700213015079498291015625e-46",
       0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    EXPECT_TRUE(sameFloat(p::toFloat(p::extendedFromDecimal(splitDecimal(c.text))), c.want));
    EXPECT_TRUE(sameFloat(readReal(c.text), c.want));
  }
}

}  // namespace
}  // namespace rating
