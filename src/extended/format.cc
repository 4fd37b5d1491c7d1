/*
 * Holds the out-of-line parts of the format: NaN propagation, unpacking to an unbiased exponent
 * and normalised significand, packing back with overflow to infinity, and the sign and comparison
 * operations that work on the stored fields directly.
 */
#include "extended/format.h"

#include <bit>

namespace rating::portable {

Extended propagateNaN(Extended a, Extended b) {
  bool aNaN = isNaN(a), bNaN = isNaN(b);
  assert(aNaN || bNaN);
  // Both NaNs are compared quieted; the larger significand wins with its sign, and with equal
  // significands the result is negative only when both are.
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

int unpack(Extended x, std::uint64_t& significand) {
  assert(biasedExponent(x) != kSpecial && !isZero(x));
  // A denormal has biased exponent 0 but the scale of the least normal, so it starts at
  // kMinExponent; a denormal with significand 1 then shifts by 63, to kMinExponent - 63.
  int exponent =
      biasedExponent(x) == 0 ? kMinExponent : static_cast<int>(biasedExponent(x)) - kBias;
  int shift = std::countl_zero(x.significand);
  significand = x.significand << shift;
  return exponent - shift;
}

Extended pack(bool negative, int exponent, std::uint64_t significand) {
  assert((significand & kTop) != 0 && exponent >= kMinExponent);
  if (exponent > kMaxExponent) return infinity(negative);
  return make(negative, static_cast<unsigned>(exponent + kBias), significand);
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
  // A zero counts as nonnegative, so a negative zero orders as +0; for two negatives the smaller
  // magnitude is the greater value.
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
