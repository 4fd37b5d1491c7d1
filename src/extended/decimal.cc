#include "extended/decimal.h"

#include <bit>

#include "extended/big.h"
#include "extended/conversions.h"
#include "extended/rounding.h"
#include "extended/short_decimal.h"

namespace rating::portable {
namespace {

// Significant decimal digits kept. A midpoint between two neighbours of the
// format at or above 10^-52 has at most about 190 significant digits, so a
// value cut after this many digits, with a 1 appended when anything nonzero
// was cut, rounds as the whole text does.
constexpr int kKeptDigits = 240;
// Beyond these decimal exponents of the leading digit the value is beyond
// the float range however it rounds: above 10^41 it overflows, below 10^-52
// it is under half the least float subnormal (2^-150 > 10^-46).
constexpr int kHighestLead = 40;
constexpr int kLowestLead = -52;

// The largest number of bits of 10^n.
constexpr int bitsOfPowerOfTen(int n) { return n * 10 / 3 + 1; }
// The quotient path holds the divisor 10^-exponent, with -exponent at most
// kKeptDigits - kLowestLead, shifted up by 67 bits, and one limb more while
// shifting: Big must hold that, so no carry is ever lost.
static_assert(bitsOfPowerOfTen(kKeptDigits + 1 - kLowestLead) + 67 + 32 <= kLimbs * 32);

// The significant digits of a number: at most kKeptDigits + 1 of them, the
// first nonzero, and the decimal exponent of the last one.
struct SignificantDigits {
  char digits[kKeptDigits + 1];
  int count = 0;
  std::int64_t exponent = 0;
};

SignificantDigits significantDigits(const DecimalText& number) {
  SignificantDigits kept;
  kept.exponent = number.exponent;
  bool cutNonZero = false;
  for (char c : number.integerDigits) {
    if (kept.count == 0 && c == '0') continue;
    if (kept.count < kKeptDigits) {
      kept.digits[kept.count++] = c;
    } else {
      ++kept.exponent;
      cutNonZero |= c != '0';
    }
  }
  for (char c : number.fractionDigits) {
    if (kept.count == 0 && c == '0') {
      --kept.exponent;
    } else if (kept.count < kKeptDigits) {
      kept.digits[kept.count++] = c;
      --kept.exponent;
    } else {
      cutNonZero |= c != '0';
    }
  }
  if (cutNonZero) {  // a 1 after the last kept digit stands for the rest
    kept.digits[kept.count++] = '1';
    --kept.exponent;
  }
  return kept;
}

// value * 10^exponent, exponent >= 0, rounded: a whole number whose top 64
// bits and the rest give the result.
Extended roundWhole(bool negative, Big value, std::int64_t exponent) {
  multiplyByPowerOfTen(value, exponent);
  std::uint64_t below;
  std::uint64_t significand = topBits(value, below);
  return roundPack(negative, bitLength(value) - 1, significand, below);
}

// value / 10^-exponent, exponent < 0, rounded: both are scaled so that the
// quotient has 66 or 67 bits, found by long division one bit at a time; the
// remainder becomes the sticky bit.
Extended roundQuotient(bool negative, Big value, std::int64_t exponent) {
  Big divisor;
  multiplyAdd(divisor, 1, 1);
  multiplyByPowerOfTen(divisor, -exponent);
  int scale = 66 + bitLength(divisor) - bitLength(value);
  if (scale >= 0) {
    shiftLeft(value, scale);
  } else {
    shiftLeft(divisor, -scale);
  }
  shiftLeft(divisor, 66);
  std::uint64_t quotientHigh = 0, quotientLow = 0;  // bits 66..64 and 63..0
  for (int i = 66; i >= 0; --i) {
    if (compare(value, divisor) >= 0) {
      subtractFrom(value, divisor);
      if (i >= 64) {
        quotientHigh |= std::uint64_t{1} << (i - 64);
      } else {
        quotientLow |= std::uint64_t{1} << i;
      }
    }
    shiftRightOne(divisor);
  }
  int top = 63 + std::bit_width(quotientHigh);  // 65 or 66
  int drop = top - 63;                          // 2 or 3
  std::uint64_t significand = (quotientHigh << (64 - drop)) | (quotientLow >> drop);
  std::uint64_t below = (quotientLow << (64 - drop)) | (value.size != 0 ? 1 : 0);
  return roundPack(negative, top - scale, significand, below);
}

}  // namespace

Extended extendedFromDecimal(const DecimalText& number) {
  SignificantDigits kept = significantDigits(number);
  if (kept.count == 0) return zero(number.negative);
  std::int64_t lead = kept.count - 1 + kept.exponent;
  if (lead > kHighestLead) return infinity(number.negative);
  if (lead < kLowestLead) return zero(number.negative);
  Big value;
  for (int i = 0; i < kept.count; ++i) {
    multiplyAdd(value, 10, static_cast<std::uint32_t>(kept.digits[i] - '0'));
  }
  if (kept.exponent >= 0) return roundWhole(number.negative, value, kept.exponent);
  return roundQuotient(number.negative, value, kept.exponent);
}

}  // namespace rating::portable

namespace rating {
namespace {

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
// White space as the C library's isspace sees it in the "C" locale.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The end of the digits from `p` on, their value added to `value` as
// further digits of it (modulo 2^64: it is used only for a short form).
const char* scanDigits(const char* p, const char* end, std::uint64_t& value) {
  for (; p != end && isDigit(*p); ++p) value = value * 10 + static_cast<unsigned>(*p - '0');
  return p;
}

// Beyond this the exponent is held: a value written with fewer digits than
// that is beyond the float range whatever they are.
constexpr std::int64_t kExponentLimit = 100'000'000'000'000'000;

// The end of the exponent at `p` (e or E, an optional sign, at least one
// digit), its value in `exponent`; `p` itself where there is none.
const char* scanExponent(const char* p, const char* end, std::int64_t& exponent) {
  if (p == end || (*p != 'e' && *p != 'E')) return p;
  const char* q = p + 1;
  bool negative = false;
  if (q != end && (*q == '+' || *q == '-')) negative = *q++ == '-';
  if (q == end || !isDigit(*q)) return p;
  std::int64_t value = 0;
  for (; q != end && isDigit(*q); ++q) {
    if (value < kExponentLimit) value = value * 10 + (*q - '0');
  }
  exponent = negative ? -value : value;
  return q;
}

// The exact way, for a number whose digits the scan has found: those before
// `point` and those after it up to `p` (none when p is point), read on to
// its exponent and rounded by extendedFromDecimal.
DecimalRead readExactly(bool negative, const char* digits, const char* point, const char* p,
                        const char* begin, const char* end) {
  DecimalText number;
  number.negative = negative;
  number.integerDigits = std::string_view(digits, static_cast<std::size_t>(point - digits));
  if (p != point)
    number.fractionDigits = std::string_view(point + 1, static_cast<std::size_t>(p - point - 1));
  if (number.integerDigits.empty() && number.fractionDigits.empty()) return {0.0f, begin};
  const char* last = scanExponent(p, end, number.exponent);
  return {portable::toFloat(portable::extendedFromDecimal(number)), last};
}

}  // namespace

DecimalRead readDecimal(const char* begin, const char* end) {
  // Most numbers start with a digit: white space and a sign are looked for
  // only when they do not.
  const char* p = begin;
  bool negative = false;
  if (p != end && !isDigit(*p)) {
    while (p != end && isSpace(*p)) ++p;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  }
  const char* digits = p;
  std::uint64_t significand = 0;  // of every digit, while there are few
  p = scanDigits(p, end, significand);
  const char* point = p;  // the full stop, if p moves on
  std::size_t fraction = 0;
  if (p != end && *p == '.') {
    p = scanDigits(p + 1, end, significand);
    fraction = static_cast<std::size_t>(p - point - 1);
  }
  // One choice: the short form, unless an exponent follows, the quick way.
  std::size_t count = static_cast<std::size_t>(point - digits) + fraction;
  if (count - 1 < std::size_t{portable::kShortDigits} && (p == end || (*p | 0x20) != 'e')) {
    if (std::optional<float> value =
            portable::floatFromShortDecimal(significand, static_cast<int>(fraction), negative))
      return {*value, p};
  }
  return readExactly(negative, digits, point, p, begin, end);
}

}  // namespace rating
