// Conversions between the extended format and the program's other numbers,
// each the x87 unit's to the bit, for every value of the format, denormals
// included. (No float or integer falls below the format's normal range.)
#ifndef RATING_EXTENDED_CONVERSIONS_H_
#define RATING_EXTENDED_CONVERSIONS_H_

#include <bit>
#include <cstdint>

#include "extended/format.h"

namespace rating::portable {

// Any float, exactly (a signalling NaN is made quiet, as the x87 unit loads
// it). Used for every operand, so inline here.
inline Extended extendedFromFloat(float value) {
  std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  auto sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000u);
  unsigned exponent = (bits >> 23) & 0xFFu;
  std::uint64_t fraction = bits & 0x7FFFFFu;
  if (exponent - 1 < 0xFE)  // normal
    return {(fraction | 0x800000u) << 40, static_cast<std::uint16_t>(sign | (exponent + 16256))};
  if (exponent == 0xFF)  // infinity, or a NaN made quiet
    return {fraction != 0 ? 0xC000000000000000u | (fraction << 40) : 0x8000000000000000u,
            static_cast<std::uint16_t>(sign | 0x7FFF)};
  if (fraction == 0) return {0, sign};
  int shift = std::countl_zero(fraction);  // subnormal: normalised
  return {fraction << shift, static_cast<std::uint16_t>(sign | (16297 - shift))};
}

// ±magnitude, exactly, for any magnitude.
Extended extendedFromInteger(std::uint64_t magnitude, bool negative = false);

// Any value, rounded to nearest even; beyond the range an infinity, float
// and double subnormals as the format rounds them, NaN payloads kept in the
// top bits.
float toFloat(Extended value);
double toDouble(Extended value);

// Any value, truncated toward zero; values at or beyond the 32-bit limits
// give the limit, NaN gives 0.
std::int32_t truncateToInt32(Extended value);

}  // namespace rating::portable

#endif  // RATING_EXTENDED_CONVERSIONS_H_
