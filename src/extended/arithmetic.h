// Addition and multiplication in the extended format, each rounded once to
// nearest even at 64 bits, with the x87 unit's results to the bit (NaN rules
// as in extended/format.h). Any values of the format are taken, special ones
// and denormals included, as long as the result, rounded at 64 bits, is zero,
// infinite, a NaN or in the normal range (2^-16382 and up in magnitude):
// where the x87 unit would give a subnormal, `pack` (format.h) asserts.
//
// The program's results stay far inside that range. Its operands are floats,
// 2^-149 or more in magnitude when nonzero, and decimal input, whose leading
// digit is at 10^-52 or above (extended/decimal.h). Each value is a sum of at
// most four floats (multiples of 2^-149), a float times 0.75 or 0.25 or their
// sum (multiples of 2^-151), a difference of two floats, or such a sum of
// four times a float times 0.25: the smallest nonzero one is 2^-300. The
// largest, that sum times a float, is below 2^258, far under the infinities.
#ifndef RATING_EXTENDED_ARITHMETIC_H_
#define RATING_EXTENDED_ARITHMETIC_H_

#include <cstdint>

#include "extended/format.h"

namespace rating::portable {

Extended add(Extended a, Extended b);
Extended subtract(Extended a, Extended b);
Extended multiply(Extended a, Extended b);
// a * 0.75, rounded; a * 0.25, exact.
Extended timesThreeQuarters(Extended a);
Extended timesQuarter(Extended a);

inline Extended operator+(Extended a, Extended b) { return add(a, b); }
inline Extended operator-(Extended a, Extended b) { return subtract(a, b); }
inline Extended operator*(Extended a, Extended b) { return multiply(a, b); }

}  // namespace rating::portable

#endif  // RATING_EXTENDED_ARITHMETIC_H_
