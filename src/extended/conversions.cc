/*
 * Converts between the extended format and 64-bit integers, floats, doubles and 32-bit integers.
 * Each converter settles infinities, NaNs and zeros first, then unpacks a finite value into an
 * exponent and a normalised significand, and splits that into kept bits and a rest that roundsUp
 * settles to nearest even.
 */
#include "extended/conversions.h"

#include "extended/rounding.h"

namespace rating::portable {

Extended extendedFromInteger(std::uint64_t magnitude, bool negative) {
  if (magnitude == 0) return zero(negative);
  // The shift puts the highest set bit at bit 63, so the exponent is 63 - shift: for 5, shift is
  // 61, the significand 0xA000000000000000 and the exponent 2, giving 1.25 * 2^2.
  int shift = std::countl_zero(magnitude);
  return make(negative, static_cast<unsigned>(63 - shift + kBias), magnitude << shift);
}

float toFloat(Extended value) {
  std::uint32_t sign = negativeSign(value) ? 0x80000000u : 0;
  if (biasedExponent(value) == kSpecial) {
    if (value.significand == kTop) return std::bit_cast<float>(sign | 0x7F800000u);
    // Significand bits 62 to 40 become the float's fraction, under its quiet bit.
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
    // kept holds 24 bits with its top one at 0x800000; taking that bit away leaves the fraction,
    // under the biased exponent exponent + 127.
    out = (static_cast<std::uint32_t>(exponent + 127) << 23) +
          static_cast<std::uint32_t>(kept - 0x800000u);
  } else {
    // A float subnormal is kept * 2^-149, so kept is s >> (-86 - exponent), 41 at exponent -127.
    // At 64 all of s is rest; beyond 64 the value is under 2^-150, half the least subnormal, and
    // rounds to zero.
    int shift = -86 - exponent;  // 41 or more
    if (shift > 64) return std::bit_cast<float>(sign);
    kept = shift == 64 ? 0 : s >> shift;
    rest = shift == 64 ? s : s & ((std::uint64_t{1} << shift) - 1);
    half = std::uint64_t{1} << (shift - 1);
    out = static_cast<std::uint32_t>(kept);
  }
  // A carry out of the fraction steps the exponent, up to infinity.
  if (roundsUp(kept, rest, half)) ++out;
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
  if (roundsUp(kept, rest, half)) ++out;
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
  // Below exponent 0 the magnitude is under 1; from 31 on it is at least 2^31, which gives the
  // limit (exact for -2^31); otherwise the top exponent + 1 bits are the whole part.
  if (exponent < 0) return 0;
  if (exponent >= 31) return negative ? kMin : kMax;
  auto magnitude = static_cast<std::int32_t>(s >> (63 - exponent));
  return negative ? -magnitude : magnitude;
}

}  // namespace rating::portable
