// Decimal input of any length, rounded once to the extended format.
#ifndef RATING_EXTENDED_DECIMAL_H_
#define RATING_EXTENDED_DECIMAL_H_

#include <cstdint>
#include <string_view>

#include "extended/format.h"

namespace rating {

// A decimal number as text: ±(integer digits . fraction digits) * 10^exponent.
// Digit texts hold only the bytes '0' to '9'; either may be empty.
struct DecimalText {
  bool negative = false;
  std::string_view integerDigits;
  std::string_view fractionDigits;
  std::int64_t exponent = 0;
};

namespace portable {

// The number rounded once to the format, to nearest even, for any digits and
// any exponent (no digits, or only zeros, give a zero of the sign). Digits
// beyond the first few hundred significant ones only count as "something
// more", and a value far beyond the float range is given as a zero or an
// infinity that rounds to the same float, so the work is bounded by the
// text's length.
Extended extendedFromDecimal(const DecimalText& number);

}  // namespace portable
}  // namespace rating

#endif  // RATING_EXTENDED_DECIMAL_H_
