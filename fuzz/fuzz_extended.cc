// The program's own extended arithmetic against the x87 unit: the first byte
// picks decimal text or operand bits, the rest is the text or the bits. Any
// difference aborts. Where long double is not the x87 format there is no
// reference and the target does nothing.
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "extended/extended.h"

namespace {

using namespace rating;
namespace p = portable;

#if LDBL_MANT_DIG == 64
void expectSame(p::Extended e, long double h) {
  std::uint64_t significand;
  std::uint16_t signExponent;
  std::memcpy(&significand, &h, 8);
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&h) + 8, 2);
  if (e.significand != significand || e.signExponent != signExponent) std::abort();
}

void expectSameFloat(float a, float b) {
  if (std::bit_cast<std::uint32_t>(a) != std::bit_cast<std::uint32_t>(b)) std::abort();
}

// The bytes made into text of the real rule's form: a sign, digits with a
// full stop among them, an exponent; every byte becomes one character.
void checkDecimal(const std::uint8_t* data, std::size_t size) {
  std::string text;
  DecimalText number;
  std::size_t i = 0;
  if (i < size && data[i] % 3 == 0) {
    number.negative = data[i] % 2 != 0;
    text += number.negative ? '-' : '+';
    ++i;
  }
  std::string integer, fraction, exponent;
  bool point = false;
  for (; i < size && data[i] != 'e'; ++i) {
    if (data[i] == '.' && !point) {
      point = true;
    } else {
      (point ? fraction : integer) += static_cast<char>('0' + data[i] % 10);
    }
  }
  if (integer.empty() && fraction.empty()) integer = "0";
  text += integer + (point ? "." + fraction : "");
  if (i < size) {  // an exponent: its sign, then up to nine digits
    ++i;
    bool negative = i < size && data[i] % 2 != 0;
    for (++i; i < size && exponent.size() < 9; ++i)
      exponent += static_cast<char>('0' + data[i] % 10);
    if (!exponent.empty()) {
      text += std::string("e") + (negative ? "-" : "") + exponent;
      number.exponent = std::stoll(exponent) * (negative ? -1 : 1);
    }
  }
  number.integerDigits = integer;
  number.fractionDigits = fraction;
  long double h = std::strtold(text.c_str(), nullptr);
  p::Extended e = p::extendedFromDecimal(number);
  expectSameFloat(p::toFloat(e), static_cast<float>(h));
  if (std::fabs(h) > 1e-45L && std::fabs(h) < 1e38L) expectSame(e, h);
  // The door of every build, the short form's quick way included.
  DecimalRead read = readDecimal(text.data(), text.data() + text.size());
  expectSameFloat(read.value, static_cast<float>(h));
  if (read.end != text.data() + text.size()) std::abort();
}

// Four floats: two operands, each a float or an operation on two floats.
void checkOperations(const std::uint8_t* data, std::size_t size) {
  std::uint32_t words[4] = {};
  std::memcpy(words, data, size < sizeof words ? size : sizeof words);
  float f[4];
  for (int k = 0; k < 4; ++k) f[k] = std::bit_cast<float>(words[k]);
  unsigned pick = size > 16 ? data[16] : 0;
  long double h[2];
  p::Extended e[2];
  for (int k = 0; k < 2; ++k) {
    long double x = f[2 * k], y = f[2 * k + 1];
    p::Extended ex = p::extendedFromFloat(f[2 * k]), ey = p::extendedFromFloat(f[2 * k + 1]);
    switch ((pick >> (2 * k)) & 3) {
      case 0:
        h[k] = x, e[k] = ex;
        break;
      case 1:
        h[k] = x + y, e[k] = ex + ey;
        break;
      case 2:
        h[k] = x - y, e[k] = ex - ey;
        break;
      default:
        h[k] = x * y, e[k] = ex * ey;
        break;
    }
    expectSame(e[k], h[k]);
  }
  expectSame(e[0] + e[1], h[0] + h[1]);
  expectSame(e[0] - e[1], h[0] - h[1]);
  expectSame(e[0] * e[1], h[0] * h[1]);
  expectSame(p::timesThreeQuarters(e[0]), h[0] * 0.75L);
  expectSame(p::timesQuarter(e[0]), h[0] * 0.25L);
  expectSameFloat(p::toFloat(e[0]), static_cast<float>(h[0]));
  if (std::bit_cast<std::uint64_t>(p::toDouble(e[0])) !=
      std::bit_cast<std::uint64_t>(static_cast<double>(h[0])))
    std::abort();
  std::int32_t truncated = std::isnan(h[0])         ? 0
                           : h[0] >= 2147483647.0L  ? 2147483647
                           : h[0] <= -2147483648.0L ? -2147483647 - 1
                                                    : static_cast<std::int32_t>(h[0]);
  if (p::truncateToInt32(e[0]) != truncated) std::abort();
  if (p::lessThan(e[0], e[1]) != (h[0] < h[1]) || p::equal(e[0], e[1]) != (h[0] == h[1]))
    std::abort();
  expectSame(p::absolute(e[0]), std::fabs(h[0]));
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#if LDBL_MANT_DIG == 64
  if (size == 0) return 0;
  if (data[0] % 2 == 0) {
    checkDecimal(data + 1, size - 1);
  } else {
    checkOperations(data + 1, size - 1);
  }
#else
  (void)data;
  (void)size;
#endif
  return 0;
}
