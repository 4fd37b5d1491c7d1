#include "report/extended.h"

#include <array>
#include <bit>
#include <cfloat>
#include <limits>
#include <utility>

// Values are unpacked into a sign, an exponent e and a significand s with its
// top bit set, value = s * 2^(e - 63), worked on with 64-bit integers only,
// and packed again after one rounding. The bits below a result's 64 are kept
// as a second 64-bit word whose top bit is the rounding bit and whose other
// bits only tell whether anything lies below it (a "sticky" lowest bit).

namespace rating::portable {
namespace {

constexpr int kBias = 16383;
constexpr unsigned kSpecial = 0x7FFF;
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuiet = std::uint64_t{1} << 62;

Extended make(bool negative, unsigned biased, std::uint64_t significand) {
  return {significand, static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | biased)};
}
unsigned biasedExponent(Extended x) { return x.signExponent & kSpecial; }
bool negativeSign(Extended x) { return (x.signExponent & 0x8000u) != 0; }
bool isZero(Extended x) { return biasedExponent(x) == 0 && x.significand == 0; }
Extended zero(bool negative) { return make(negative, 0, 0); }
Extended infinity(bool negative) { return make(negative, kSpecial, kTop); }
// The x87 default NaN, made by invalid operations: negative, quiet, no payload.
Extended defaultNaN() { return make(true, kSpecial, kTop | kQuiet); }

// Of one or two NaN operands, the result: quieted, the larger significand,
// the positive one of two equal significands.
Extended propagateNaN(Extended a, Extended b) {
  bool aNaN = isNaN(a), bNaN = isNaN(b);
  if (aNaN && bNaN) {
    std::uint64_t sa = a.significand | kQuiet, sb = b.significand | kQuiet;
    if (sa != sb)
      return make(sa > sb ? negativeSign(a) : negativeSign(b), kSpecial, sa > sb ? sa : sb);
    return make(negativeSign(a) && negativeSign(b), kSpecial, sa);
  }
  Extended n = aNaN ? a : b;
  n.significand |= kQuiet;
  return n;
}

// The unbiased exponent of a finite nonzero value, its significand shifted
// so that the top bit is set (a denormal of the format is normalised).
int unpack(Extended x, std::uint64_t& significand) {
  int exponent = static_cast<int>(biasedExponent(x)) - kBias;
  significand = x.significand;
  if (biasedExponent(x) == 0) {
    exponent = 1 - kBias;
  }
  int shift = std::countl_zero(significand);
  significand <<= shift;
  return exponent - shift;
}

Extended pack(bool negative, int exponent, std::uint64_t significand) {
  if (exponent > kBias) return infinity(negative);
  if (exponent < 1 - kBias) return zero(negative);
  return make(negative, static_cast<unsigned>(exponent + kBias), significand);
}

// Rounds (significand + below / 2^64) * 2^(exponent - 63) to nearest even.
Extended roundPack(bool negative, int exponent, std::uint64_t significand, std::uint64_t below) {
  if (below > kTop || (below == kTop && (significand & 1) != 0)) {
    if (++significand == 0) {
      significand = kTop;
      ++exponent;
    }
  }
  return pack(negative, exponent, significand);
}

// The full 128-bit product of two 64-bit numbers.
void multiply64(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low) {
  std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  low = (middle << 32) | (p00 & 0xFFFFFFFFu);
  high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}

// s shifted right by d bits into two words, the bits that fall off the
// second word kept as its sticky lowest bit.
void alignRight(std::uint64_t s, int d, std::uint64_t& high, std::uint64_t& low) {
  if (d == 0) {
    high = s;
    low = 0;
  } else if (d < 64) {
    high = s >> d;
    low = s << (64 - d);
  } else if (d == 64) {
    high = 0;
    low = s;
  } else if (d < 128) {
    high = 0;
    low = (s >> (d - 64)) | ((s << (128 - d)) != 0 ? 1u : 0u);
  } else {
    high = 0;
    low = 1;
  }
}

Extended addMagnitudes(bool negative, int ea, std::uint64_t sa, int eb, std::uint64_t sb) {
  if (ea < eb) {
    std::swap(ea, eb);
    std::swap(sa, sb);
  }
  std::uint64_t high, low;
  alignRight(sb, ea - eb, high, low);
  std::uint64_t sum = sa + high;
  if (sum < sa) {  // carry out of the top bit
    low = (low >> 1) | (low & 1) | (sum << 63);
    sum = (sum >> 1) | kTop;
    ++ea;
  }
  return roundPack(negative, ea, sum, low);
}

// |a| - |b| with the sign of the larger magnitude.
Extended subtractMagnitudes(bool na, int ea, std::uint64_t sa, bool nb, int eb, std::uint64_t sb) {
  if (ea == eb && sa == sb) return zero(false);  // x - x is +0 when rounding to nearest
  if (ea < eb || (ea == eb && sa < sb)) {
    std::swap(ea, eb);
    std::swap(sa, sb);
    na = nb;
  }
  std::uint64_t high, low;
  alignRight(sb, ea - eb, high, low);
  std::uint64_t differenceLow = 0 - low;
  std::uint64_t differenceHigh = sa - high - (low != 0 ? 1 : 0);
  if (differenceHigh == 0) {  // exponents one apart at most: exact
    int shift = std::countl_zero(differenceLow);
    return pack(na, ea - 64 - shift, differenceLow << shift);
  }
  int shift = std::countl_zero(differenceHigh);
  if (shift != 0) {
    differenceHigh = (differenceHigh << shift) | (differenceLow >> (64 - shift));
    differenceLow <<= shift;
  }
  return roundPack(na, ea - shift, differenceHigh, differenceLow);
}

Extended addSigned(Extended a, Extended b, bool flipB) {
  bool na = negativeSign(a), nb = negativeSign(b) != flipB;
  if (biasedExponent(a) == kSpecial || biasedExponent(b) == kSpecial) {
    if (isNaN(a) || isNaN(b)) return propagateNaN(a, b);
    if (biasedExponent(a) == kSpecial && biasedExponent(b) == kSpecial)
      return na == nb ? a : defaultNaN();
    return biasedExponent(a) == kSpecial ? a : infinity(nb);
  }
  if (isZero(b)) return isZero(a) ? zero(na && nb) : a;
  if (isZero(a)) return make(nb, biasedExponent(b), b.significand);
  std::uint64_t sa, sb;
  int ea = unpack(a, sa), eb = unpack(b, sb);
  if (na == nb) return addMagnitudes(na, ea, sa, eb, sb);
  return subtractMagnitudes(na, ea, sa, nb, eb, sb);
}

Extended constant(unsigned biased, std::uint64_t significand) {
  return make(false, biased, significand);
}

// floor(2^shift / 5^k) for k = 1 to 19, each between 2^127 and 2^128, as two
// words: the reciprocals of the short decimal form's divisors.
struct Reciprocal {
  std::uint64_t high = 0, low = 0;
  int shift = 0;
  std::uint64_t powerOfFive = 0;
};
constexpr int kShortDigits = 19;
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

// A nonnegative integer of up to kLimbs 32-bit limbs, least significant
// first: enough for the decimal input's slow path below.
constexpr int kLimbs = 48;
struct Big {
  std::array<std::uint32_t, kLimbs> limb{};
  int size = 0;
};

void multiplyAdd(Big& x, std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (int i = 0; i < x.size; ++i) {
    std::uint64_t t = std::uint64_t{x.limb[static_cast<std::size_t>(i)]} * factor + carry;
    x.limb[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0 && x.size < kLimbs)
    x.limb[static_cast<std::size_t>(x.size++)] = static_cast<std::uint32_t>(carry);
}

void multiplyByPowerOfTen(Big& x, std::int64_t n) {
  for (; n >= 9; n -= 9) multiplyAdd(x, 1000000000u, 0);
  std::uint32_t rest = 1;
  for (; n > 0; --n) rest *= 10;
  multiplyAdd(x, rest, 0);
}

int bitLength(const Big& x) {
  if (x.size == 0) return 0;
  return (x.size - 1) * 32 + std::bit_width(x.limb[static_cast<std::size_t>(x.size - 1)]);
}

bool bitAt(const Big& x, int i) {
  if (i < 0 || i >= x.size * 32) return false;
  return ((x.limb[static_cast<std::size_t>(i / 32)] >> (i % 32)) & 1u) != 0;
}

void shiftLeft(Big& x, int bits) {
  int words = bits / 32, rest = bits % 32;
  int size = x.size + words + 1;
  if (size > kLimbs) size = kLimbs;
  for (int i = size - 1; i >= 0; --i) {
    int from = i - words;
    std::uint64_t high = from >= 0 && from < x.size ? x.limb[static_cast<std::size_t>(from)] : 0;
    std::uint64_t low =
        from - 1 >= 0 && from - 1 < x.size ? x.limb[static_cast<std::size_t>(from - 1)] : 0;
    x.limb[static_cast<std::size_t>(i)] =
        static_cast<std::uint32_t>(((high << 32 | low) << rest) >> 32);
  }
  x.size = size;
  while (x.size > 0 && x.limb[static_cast<std::size_t>(x.size - 1)] == 0) --x.size;
}

void shiftRightOne(Big& x) {
  for (int i = 0; i < x.size; ++i) {
    std::uint32_t next = i + 1 < x.size ? x.limb[static_cast<std::size_t>(i + 1)] : 0;
    x.limb[static_cast<std::size_t>(i)] = (x.limb[static_cast<std::size_t>(i)] >> 1) | (next << 31);
  }
  while (x.size > 0 && x.limb[static_cast<std::size_t>(x.size - 1)] == 0) --x.size;
}

int compare(const Big& a, const Big& b) {
  if (a.size != b.size) return a.size < b.size ? -1 : 1;
  for (int i = a.size - 1; i >= 0; --i) {
    std::uint32_t x = a.limb[static_cast<std::size_t>(i)], y = b.limb[static_cast<std::size_t>(i)];
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

void subtractFrom(Big& a, const Big& b) {  // a >= b
  std::int64_t borrow = 0;
  for (int i = 0; i < a.size; ++i) {
    std::int64_t t = std::int64_t{a.limb[static_cast<std::size_t>(i)]} - borrow -
                     (i < b.size ? std::int64_t{b.limb[static_cast<std::size_t>(i)]} : 0);
    borrow = t < 0 ? 1 : 0;
    a.limb[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(t + (borrow << 32));
  }
  while (a.size > 0 && a.limb[static_cast<std::size_t>(a.size - 1)] == 0) --a.size;
}

// Significant decimal digits kept by the slow path. A midpoint between two
// neighbours of the format at or above 10^-52 has at most about 190
// significant digits, so a value cut after this many digits, with a 1
// appended when anything nonzero was cut, rounds as the whole text does.
constexpr int kKeptDigits = 240;
// Beyond these decimal exponents of the leading digit the value is beyond
// the float range however it rounds: above 10^41 it overflows, below 10^-52
// it is under half the least float subnormal (2^-150 > 10^-46).
constexpr int kHighestLead = 40;
constexpr int kLowestLead = -52;

}  // namespace

Extended extendedFromInteger(std::uint64_t magnitude, bool negative) {
  if (magnitude == 0) return zero(negative);
  int shift = std::countl_zero(magnitude);
  return make(negative, static_cast<unsigned>(63 - shift + kBias), magnitude << shift);
}

Extended add(Extended a, Extended b) { return addSigned(a, b, false); }
Extended subtract(Extended a, Extended b) { return addSigned(a, b, true); }

Extended multiply(Extended a, Extended b) {
  bool negative = negativeSign(a) != negativeSign(b);
  if (biasedExponent(a) == kSpecial || biasedExponent(b) == kSpecial) {
    if (isNaN(a) || isNaN(b)) return propagateNaN(a, b);
    if (isZero(a) || isZero(b)) return defaultNaN();
    return infinity(negative);
  }
  if (isZero(a) || isZero(b)) return zero(negative);
  std::uint64_t sa, sb;
  int exponent = unpack(a, sa) + unpack(b, sb) + 1;
  std::uint64_t high, low;
  multiply64(sa, sb, high, low);
  if ((high & kTop) == 0) {
    high = (high << 1) | (low >> 63);
    low <<= 1;
    --exponent;
  }
  return roundPack(negative, exponent, high, low);
}

Extended timesThreeQuarters(Extended a) {
  unsigned biased = biasedExponent(a);
  if (biased == 0 || biased == kSpecial)
    return multiply(a, constant(kBias - 1, 0xC000000000000000u));
  // s * 3/4 = (s + s/2) / 2: no full multiplication is needed.
  std::uint64_t s = a.significand;
  int exponent = static_cast<int>(biased) - kBias - 1;
  std::uint64_t sum = s + (s >> 1);
  std::uint64_t below = (s & 1) << 63;
  if (sum < s) {  // carry out of the top bit
    below = ((sum & 1) << 63) | (below >> 1);
    sum = (sum >> 1) | kTop;
    ++exponent;
  }
  return roundPack(negativeSign(a), exponent, sum, below);
}

Extended timesQuarter(Extended a) {
  unsigned biased = biasedExponent(a);
  if (biased > 2 && biased != kSpecial) {  // exact: the exponent drops by two
    a.signExponent = static_cast<std::uint16_t>(a.signExponent - 2);
    return a;
  }
  return multiply(a, constant(kBias - 2, kTop));
}

Extended extendedFromShortDecimal(std::uint64_t magnitude, int fractionDigits, bool negative) {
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

Extended extendedFromDecimal(const DecimalText& number) {
  // The significant digits, the first kKeptDigits of them kept, and the
  // decimal exponent of the last one kept.
  char digits[kKeptDigits + 1];
  int count = 0;
  bool cutNonZero = false;
  std::int64_t exponent = number.exponent;
  for (char c : number.integerDigits) {
    if (count == 0 && c == '0') continue;
    if (count < kKeptDigits) {
      digits[count++] = c;
    } else {
      ++exponent;
      cutNonZero |= c != '0';
    }
  }
  for (char c : number.fractionDigits) {
    if (count == 0 && c == '0') {
      --exponent;
      continue;
    }
    if (count < kKeptDigits) {
      digits[count++] = c;
      --exponent;
    } else {
      cutNonZero |= c != '0';
    }
  }
  if (count == 0) return zero(number.negative);
  if (cutNonZero) {
    digits[count++] = '1';
    --exponent;
  }
  std::int64_t lead = count - 1 + exponent;
  if (lead > kHighestLead) return infinity(number.negative);
  if (lead < kLowestLead) return zero(number.negative);

  Big value;
  for (int i = 0; i < count; ++i) {
    multiplyAdd(value, 10, static_cast<std::uint32_t>(digits[i] - '0'));
  }
  while (value.size > 0 && value.limb[static_cast<std::size_t>(value.size - 1)] == 0) --value.size;
  if (value.size == 0) return zero(number.negative);

  if (exponent >= 0) {
    multiplyByPowerOfTen(value, exponent);
    int length = bitLength(value);
    // The top 64 bits, the rounding bit, and whether anything lies below.
    std::uint64_t significand = 0;
    for (int i = 0; i < 64; ++i)
      significand = (significand << 1) | (bitAt(value, length - 1 - i) ? 1 : 0);
    std::uint64_t below = bitAt(value, length - 65) ? kTop : 0;
    for (int i = length - 66; i >= 0 && (below & 1) == 0; --i) below |= bitAt(value, i) ? 1 : 0;
    return roundPack(number.negative, length - 1, significand, below);
  }

  // value / 10^-exponent: scaled so that the quotient has 66 or 67 bits, by
  // long division one bit at a time.
  Big divisor;
  divisor.size = 1;
  divisor.limb[0] = 1;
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
  return roundPack(number.negative, top - scale, significand, below);
}

float toFloat(Extended value) {
  std::uint32_t sign = negativeSign(value) ? 0x80000000u : 0;
  if (biasedExponent(value) == kSpecial) {
    if (value.significand == kTop) return std::bit_cast<float>(sign | 0x7F800000u);
    return std::bit_cast<float>(sign | 0x7FC00000u |
                                static_cast<std::uint32_t>((value.significand >> 40) & 0x7FFFFFu));
  }
  if (isZero(value)) return std::bit_cast<float>(sign);
  std::uint64_t s;
  int exponent = unpack(value, s);
  if (exponent > 127) return std::bit_cast<float>(sign | 0x7F800000u);
  std::uint32_t out;
  std::uint64_t kept, rest, half;
  if (exponent >= -126) {
    kept = s >> 40;
    rest = s & ((std::uint64_t{1} << 40) - 1);
    half = std::uint64_t{1} << 39;
    out = (static_cast<std::uint32_t>(exponent + 127) << 23) +
          static_cast<std::uint32_t>(kept - 0x800000u);
  } else {
    int shift = -86 - exponent;  // 41 or more
    if (shift > 64) return std::bit_cast<float>(sign);
    kept = shift == 64 ? 0 : s >> shift;
    rest = shift == 64 ? s : s & ((std::uint64_t{1} << shift) - 1);
    half = std::uint64_t{1} << (shift - 1);
    out = static_cast<std::uint32_t>(kept);
  }
  // A carry out of the fraction steps the exponent, up to infinity.
  if (rest > half || (rest == half && (kept & 1) != 0)) ++out;
  return std::bit_cast<float>(sign | out);
}

double toDouble(Extended value) {
  std::uint64_t sign = negativeSign(value) ? kTop : 0;
  constexpr std::uint64_t kInfinity = 0x7FF0000000000000u;
  if (biasedExponent(value) == kSpecial) {
    if (value.significand == kTop) return std::bit_cast<double>(sign | kInfinity);
    return std::bit_cast<double>(sign | kInfinity | (std::uint64_t{1} << 51) |
                                 ((value.significand >> 11) & ((std::uint64_t{1} << 52) - 1)));
  }
  if (isZero(value)) return std::bit_cast<double>(sign);
  std::uint64_t s;
  int exponent = unpack(value, s);
  if (exponent > 1023) return std::bit_cast<double>(sign | kInfinity);
  std::uint64_t out, kept, rest, half;
  if (exponent >= -1022) {
    kept = s >> 11;
    rest = s & 0x7FFu;
    half = 0x400u;
    out = (static_cast<std::uint64_t>(exponent + 1023) << 52) + (kept - (std::uint64_t{1} << 52));
  } else {
    int shift = -1011 - exponent;  // 12 or more
    if (shift > 64) return std::bit_cast<double>(sign);
    kept = shift == 64 ? 0 : s >> shift;
    rest = shift == 64 ? s : s & ((std::uint64_t{1} << shift) - 1);
    half = std::uint64_t{1} << (shift - 1);
    out = kept;
  }
  if (rest > half || (rest == half && (kept & 1) != 0)) ++out;
  return std::bit_cast<double>(sign | out);
}

std::int32_t truncateToInt32(Extended value) {
  constexpr std::int32_t kMax = 2147483647;
  constexpr std::int32_t kMin = -kMax - 1;
  if (isNaN(value)) return 0;
  bool negative = negativeSign(value);
  if (biasedExponent(value) == kSpecial) return negative ? kMin : kMax;
  if (isZero(value)) return 0;
  std::uint64_t s;
  int exponent = unpack(value, s);
  if (exponent < 0) return 0;
  if (exponent >= 31) return negative ? kMin : kMax;
  auto magnitude = static_cast<std::int32_t>(s >> (63 - exponent));
  return negative ? -magnitude : magnitude;
}

bool isNaN(Extended value) {
  return biasedExponent(value) == kSpecial && value.significand != kTop;
}
bool isInfinite(Extended value) {
  return biasedExponent(value) == kSpecial && value.significand == kTop;
}
bool signBit(Extended value) { return negativeSign(value); }
Extended absolute(Extended value) {
  value.signExponent &= 0x7FFFu;
  return value;
}
Extended negate(Extended value) {
  value.signExponent ^= 0x8000u;
  return value;
}

bool lessThan(Extended a, Extended b) {
  if (isNaN(a) || isNaN(b)) return false;
  bool za = isZero(a), zb = isZero(b);
  if (za && zb) return false;
  bool na = !za && negativeSign(a), nb = !zb && negativeSign(b);
  if (na != nb) return na;
  unsigned ea = biasedExponent(a), eb = biasedExponent(b);
  bool magnitudeLess = ea != eb ? ea < eb : a.significand < b.significand;
  bool magnitudeEqual = ea == eb && a.significand == b.significand;
  if (magnitudeEqual) return false;
  return na ? !magnitudeLess : magnitudeLess;
}

bool equal(Extended a, Extended b) {
  if (isNaN(a) || isNaN(b)) return false;
  if (isZero(a) && isZero(b)) return true;
  return a.signExponent == b.signExponent && a.significand == b.significand;
}

}  // namespace rating::portable
