// Extended: the program's own extended-precision arithmetic.
//
// Reals are stored as 32-bit floats, but every intermediate result is held in
// a binary format with a 64-bit significand and a 15-bit exponent, each
// operation rounded to nearest with ties to even: the arithmetic of the x87
// 80-bit format. The program does this arithmetic itself, in standard C++, so
// that every processor and compiler prints the same bytes.
//
// Every result below is the one the x87 unit gives, to the bit, NaN payloads
// and signs included: an invalid operation (inf - inf, 0 * inf) gives the
// x87 default NaN, which is negative; a NaN operand is passed on quieted, and
// of two NaNs the one with the larger significand (the positive one when
// they are equal). Values stay inside the normal range of the format in all
// the program's uses (sums and products of a few floats, decimal input,
// whose magnitude is bounded first); a result beyond it becomes an infinity
// or a zero of its sign.
#ifndef RATING_REPORT_EXTENDED_H_
#define RATING_REPORT_EXTENDED_H_

#include <cstdint>
#include <string_view>

namespace rating {

// A value of the format, in the x87 layout: the sign and the biased 15-bit
// exponent (bias 16383; 0 for zero, 0x7FFF for infinities and NaNs), and the
// significand with its explicit integer bit, value = significand * 2^(e-16383-63).
struct Extended {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;  // sign in bit 15
};

// Exact conversions.
Extended extendedFromFloat(float value);
Extended extendedFromInteger(std::uint64_t magnitude, bool negative = false);

// Rounded to nearest even at 64 bits.
Extended add(Extended a, Extended b);
Extended subtract(Extended a, Extended b);
Extended multiply(Extended a, Extended b);
// a * 0.75, rounded; a * 0.25, exact.
Extended timesThreeQuarters(Extended a);
Extended timesQuarter(Extended a);

// magnitude / 10^fractionDigits, rounded once, for fractionDigits <= 19:
// the short decimal form of a report value.
Extended extendedFromShortDecimal(std::uint64_t magnitude, int fractionDigits, bool negative);

// A decimal number of any length: ±(integer digits . fraction digits) *
// 10^exponent, rounded once to the format. Digits beyond the first few
// hundred significant ones only count as "something more", and a value far
// beyond the float range is given as a zero or an infinity of the same
// float, so the work is bounded by the text's length. Digit texts hold only
// the bytes '0' to '9'.
struct DecimalText {
  bool negative = false;
  std::string_view integerDigits;
  std::string_view fractionDigits;
  std::int64_t exponent = 0;
};
Extended extendedFromDecimal(const DecimalText& number);

// Rounded to nearest even; beyond the range an infinity, float and double
// subnormals as the format rounds them.
float toFloat(Extended value);
double toDouble(Extended value);

// Truncated toward zero; values at or beyond the 32-bit limits give the
// limit, NaN gives 0.
std::int32_t truncateToInt32(Extended value);

bool isNaN(Extended value);
bool isInfinite(Extended value);
bool signBit(Extended value);
Extended absolute(Extended value);
Extended negate(Extended value);
// IEEE comparisons: false whenever a NaN takes part; -0 equals +0.
bool lessThan(Extended a, Extended b);
bool equal(Extended a, Extended b);

inline Extended operator+(Extended a, Extended b) { return add(a, b); }
inline Extended operator-(Extended a, Extended b) { return subtract(a, b); }
inline Extended operator*(Extended a, Extended b) { return multiply(a, b); }

}  // namespace rating

#endif  // RATING_REPORT_EXTENDED_H_
