// The short decimal form of a report value, a significand of at most 19
// digits over a power of ten, rounded once as the general decimal input
// (extended/decimal.h) rounds it; to float mostly by a quicker way, with the
// same results.
#ifndef RATING_EXTENDED_SHORT_DECIMAL_H_
#define RATING_EXTENDED_SHORT_DECIMAL_H_

#include <cstdint>

#include "extended/format.h"

namespace rating::portable {

// The most fraction digits of the short form (5^19 < 2^64).
inline constexpr int kShortDigits = 19;

// magnitude / 10^fractionDigits rounded once to the format, for any
// magnitude and fractionDigits from 0 to kShortDigits.
Extended extendedFromShortDecimal(std::uint64_t magnitude, int fractionDigits, bool negative);

// The same rounded on to float (two roundings, as the general rule makes),
// for the same arguments.
float floatFromShortDecimal(std::uint64_t magnitude, int fractionDigits, bool negative);

}  // namespace rating::portable

#endif  // RATING_EXTENDED_SHORT_DECIMAL_H_
