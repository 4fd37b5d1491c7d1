// The quick way of the decimal input (extended/decimal.h) for the short form
// of a report value: a significand of at most kShortDigits digits over a
// power of ten, with no exponent. One division in double settles the float
// of nearly every such value; the others take the exact way.
#ifndef RATING_EXTENDED_SHORT_DECIMAL_H_
#define RATING_EXTENDED_SHORT_DECIMAL_H_

#include <cstdint>
#include <optional>

namespace rating::portable {

// The most digits of the short form: its significand is below 10^15, and
// so below 2^53, exact in double, as is every power of ten up to 10^15.
inline constexpr int kShortDigits = 15;

// ±magnitude / 10^fractionDigits rounded once to the extended format and
// that to float, as the exact way rounds it, where one division in double
// settles it; nothing near a float midpoint, where it does not. magnitude
// is below 10^kShortDigits, fractionDigits from 0 to kShortDigits.
std::optional<float> floatFromShortDecimal(std::uint64_t magnitude, int fractionDigits,
                                           bool negative);

}  // namespace rating::portable

#endif  // RATING_EXTENDED_SHORT_DECIMAL_H_
