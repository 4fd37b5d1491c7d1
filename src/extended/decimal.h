// Decimal input of any length, rounded once to the extended format: the one
// door by which the program reads a decimal's text (readDecimal), and the
// exact way behind it (extendedFromDecimal).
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

// A number read by readDecimal: its value, and where its text ended.
struct DecimalRead {
  float value = 0;
  const char* end = nullptr;  // just past the number; its start when there was none
};

// Reads the number at the start of the bytes [begin, end), after any white
// space (as isspace sees it in the "C" locale): an optional sign, digits
// with at most one full stop among them (at least one digit), and an
// optional exponent (e or E, an optional sign, at least one digit). Its
// value is rounded once to the extended format and that to float, as
// toFloat(extendedFromDecimal(...)) gives it, for any number of digits and
// any exponent, in time linear in the text's length. Bytes that do not begin
// a number give 0 and end = begin.
//
// One scan takes the text apart, then one choice: the short form (at most
// kShortDigits digits and no exponent) goes the quick way of
// extended/short_decimal.h, and anything else, or a short form that way
// cannot settle, the exact way. Every build takes the same ways, in the
// program's own code. The quick way pays: `BENCH_ONLY=players-1k make bench`
// counts 5,681,847 instructions for the run, and 63,209,220 with every value
// the exact way (typical: 329,075 against 1,013,095).
DecimalRead readDecimal(const char* begin, const char* end);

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
