// Decimal input against MPFR, a reference independent of any processor: the
// text rounded once to a 64-bit significand (round to nearest even), and
// that to float.
#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "extended/decimal_text_helpers.h"
#include "extended/extended.h"
#include "report/numbers.h"

namespace rating {
namespace {

namespace p = portable;

using test::splitDecimal;

struct Reference {
  float value;
  std::uint64_t significand;  // 0 for zero, infinities and NaN
  long exponent;              // value = significand * 2^exponent
};

// MPFR's reading of `text` at 64 bits, then to float.
Reference reference(const std::string& text) {
  mpfr_t x;
  mpfr_init2(x, 64);
  EXPECT_EQ(mpfr_set_str(x, text.c_str(), 10, MPFR_RNDN), 0) << text;
  Reference r{mpfr_get_flt(x, MPFR_RNDN), 0, 0};
  if (mpfr_regular_p(x)) {
    mpz_t z;
    mpz_init(z);
    r.exponent = mpfr_get_z_2exp(z, x);
    mpz_abs(z, z);
    r.significand = mpz_get_ui(z);
    mpz_clear(z);
  }
  mpfr_clear(x);
  return r;
}

void expectSame(const std::string& text) {
  SCOPED_TRACE(text);
  Reference want = reference(text);
  p::Extended got = p::extendedFromDecimal(splitDecimal(text));
  ASSERT_EQ(std::bit_cast<std::uint32_t>(p::toFloat(got)),
            std::bit_cast<std::uint32_t>(want.value));
  ASSERT_EQ(std::bit_cast<std::uint32_t>(readReal(text)), std::bit_cast<std::uint32_t>(want.value));
  // Inside the float range the 64-bit value itself is the same.
  float magnitude = want.value < 0 ? -want.value : want.value;
  if (want.significand != 0 && magnitude > 1e-44f && magnitude < 1e38f) {
    ASSERT_EQ(got.significand, want.significand);
    ASSERT_EQ(static_cast<long>(got.signExponent & 0x7FFF) - 16383 - 63, want.exponent);
  }
}

TEST(ExtendedMpfr, RandomDecimalTextOfOneToSixtyDigits) {
  std::mt19937_64 random(1960);
  for (int i = 0; i < 60000; ++i) {
    std::string text = random() % 2 ? "-" : "";
    std::size_t digits = 1 + random() % 60;
    std::size_t point = random() % (digits + 2);
    for (std::size_t d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    if (i % 2) text += "e" + std::to_string(static_cast<int>(random() % 140) - 80);
    expectSame(text);
  }
}

TEST(ExtendedMpfr, ValuesJustBesideAFloatMidpoint) {
  // m = a float plus half its step; the text is m * (1 +- 2^-k) for k from 50
  // to 80, written with 70 digits. Below k = 64 the 64-bit rounding keeps
  // the value off the midpoint; above, it lands on it and the float rounding
  // goes to even, where a single rounding would go the other way.
  std::mt19937_64 random(2026);
  int roundingsDiffer = 0;
  mpfr_t m, v, single;
  mpfr_inits2(300, m, v, (mpfr_ptr)0);
  mpfr_init2(single, 24);
  for (int i = 0; i < 40000; ++i) {
    std::uint32_t bits = static_cast<std::uint32_t>(random() % 0x7F7FFFFF);
    if (i % 10 == 0) bits %= 0x00800000;  // subnormals
    float f = std::bit_cast<float>(bits);
    float next = std::bit_cast<float>(bits + 1);
    mpfr_set_flt(m, f, MPFR_RNDN);
    mpfr_add_d(m, m, next, MPFR_RNDN);
    mpfr_div_2ui(m, m, 1, MPFR_RNDN);  // exact at 300 bits
    mpfr_div_2ui(v, m, static_cast<unsigned long>(50 + random() % 31), MPFR_RNDN);
    if (random() % 2) {
      mpfr_add(v, m, v, MPFR_RNDN);
    } else {
      mpfr_sub(v, m, v, MPFR_RNDN);
    }
    if (random() % 2) mpfr_neg(v, v, MPFR_RNDN);
    mpfr_exp_t exponent;
    char* digits = mpfr_get_str(nullptr, &exponent, 10, 70, v, MPFR_RNDN);
    std::string text = digits;
    mpfr_free_str(digits);
    bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    text = (negative ? "-0." : "0.") + text + "e" + std::to_string(exponent);
    mpfr_set_str(single, text.c_str(), 10, MPFR_RNDN);
    if (mpfr_get_flt(single, MPFR_RNDN) != reference(text).value) ++roundingsDiffer;
    expectSame(text);
  }
  mpfr_clears(m, v, single, (mpfr_ptr)0);
  // The cases do reach the double rounding.
  EXPECT_GT(roundingsDiffer, 5000);
}

}  // namespace
}  // namespace rating
