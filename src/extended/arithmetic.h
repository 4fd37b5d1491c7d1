// Addition and multiplication in the extended format, each rounded once to
// nearest even at 64 bits, with the x87 unit's results to the bit (NaN rules
// as in extended/format.h). Any values of the format are taken, special ones
// included.
#ifndef RATING_EXTENDED_ARITHMETIC_H_
#define RATING_EXTENDED_ARITHMETIC_H_

#include <cstdint>

#include "extended/format.h"

namespace rating::portable {

Extended add(Extended a, Extended b);
Extended subtract(Extended a, Extended b);
Extended multiply(Extended a, Extended b);
// a * 0.75, rounded; a * 0.25, exact unless it falls below the normal range.
Extended timesThreeQuarters(Extended a);
Extended timesQuarter(Extended a);

inline Extended operator+(Extended a, Extended b) { return add(a, b); }
inline Extended operator-(Extended a, Extended b) { return subtract(a, b); }
inline Extended operator*(Extended a, Extended b) { return multiply(a, b); }

}  // namespace rating::portable

#endif  // RATING_EXTENDED_ARITHMETIC_H_
