#include "extended/arithmetic.h"

#include <bit>
#include <utility>

#include "extended/rounding.h"

namespace rating::portable {
namespace {

// The full 128-bit product of any two 64-bit numbers, as two words.
void multiply64(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low) {
  std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  low = (middle << 32) | (p00 & 0xFFFFFFFFu);
  high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}

// |a| + |b| for unpacked values (significands with the top bit set).
Extended addMagnitudes(bool negative, int ea, std::uint64_t sa, int eb, std::uint64_t sb) {
  assert((sa & kTop) != 0 && (sb & kTop) != 0);
  if (ea < eb) {
    std::swap(ea, eb);
    std::swap(sa, sb);
  }
  std::uint64_t high, low;
  shiftRightSticky(sb, ea - eb, high, low);
  std::uint64_t sum = sa + high;
  if (sum < sa) {  // carry out of the top bit
    low = (low >> 1) | (low & 1) | (sum << 63);
    sum = (sum >> 1) | kTop;
    ++ea;
  }
  return roundPack(negative, ea, sum, low);
}

// |a| - |b| with the sign of the larger magnitude, for unpacked values.
Extended subtractMagnitudes(bool na, int ea, std::uint64_t sa, bool nb, int eb, std::uint64_t sb) {
  assert((sa & kTop) != 0 && (sb & kTop) != 0);
  if (ea == eb && sa == sb) return zero(false);  // x - x is +0 when rounding to nearest
  if (ea < eb || (ea == eb && sa < sb)) {
    std::swap(ea, eb);
    std::swap(sa, sb);
    na = nb;
  }
  std::uint64_t high, low;
  shiftRightSticky(sb, ea - eb, high, low);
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

}  // namespace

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

// A speed trick, for every player's weighted value: on `make bench`'s
// players-1k run of a RATING_PORTABLE_EXTENDED build, a full multiplication
// here took 9,937,267 instructions against 9,887,243 (0.5% more; players-100k
// 997,955,672 against 992,947,672).
Extended timesThreeQuarters(Extended a) {
  unsigned biased = biasedExponent(a);
  if (biased == 0 || biased == kSpecial)
    return multiply(a, make(false, kBias - 1, 3 * (kTop >> 1)));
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

// A speed trick as timesThreeQuarters: a full multiplication here took
// 10,149,829 instructions on the same run against 9,887,243 (2.7% more).
Extended timesQuarter(Extended a) {
  unsigned biased = biasedExponent(a);
  if (biased > 2 && biased != kSpecial) {  // exact: the exponent drops by two
    a.signExponent = static_cast<std::uint16_t>(a.signExponent - 2);
    return a;
  }
  return multiply(a, make(false, kBias - 2, kTop));
}

}  // namespace rating::portable
