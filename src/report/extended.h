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
//
// Where the compiler's own extended type is this format (LDBL_MANT_DIG is
// 64) the processor does the arithmetic: Extended then wraps that type (the
// fast path below), and only the decimal input goes through the program's
// own code. Windows is left out, since its x87 unit may start at 53-bit
// precision, and the CMake option RATING_PORTABLE_EXTENDED forces the
// program's own arithmetic everywhere. Both are always built:
// rating::portable holds the program's own arithmetic whichever
// rating::Extended is.
#ifndef RATING_REPORT_EXTENDED_H_
#define RATING_REPORT_EXTENDED_H_

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace rating {

// A decimal number as text: ±(integer digits . fraction digits) * 10^exponent.
// Digit texts hold only the bytes '0' to '9'.
struct DecimalText {
  bool negative = false;
  std::string_view integerDigits;
  std::string_view fractionDigits;
  std::int64_t exponent = 0;
};

namespace portable {

// A value of the format, in the x87 layout: the sign and the biased 15-bit
// exponent (bias 16383; 0 for zero, 0x7FFF for infinities and NaNs), and the
// significand with its explicit integer bit:
// value = significand * 2^(exponent - 16383 - 63).
struct Extended {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;  // sign in bit 15
};

// Exact conversions. (The one from float is used for every operand, and is
// inline here.)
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
// The same rounded on to float: what the real rule gives for the short form.
float floatFromShortDecimal(std::uint64_t magnitude, int fractionDigits, bool negative);

// A decimal number of any length, rounded once to the format. Digits beyond
// the first few hundred significant ones only count as "something more",
// and a value far beyond the float range is given as a zero or an infinity
// that rounds to the same float, so the work is bounded by the text's
// length.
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

}  // namespace portable

#if LDBL_MANT_DIG == 64 && !defined(_WIN32) && !defined(RATING_PORTABLE_EXTENDED)
#define RATING_HARDWARE_EXTENDED 1

// The fast path: the same operations on the processor's x87 long double.
struct Extended {
  long double value = 0;
};

inline Extended extendedFromFloat(float value) { return {value}; }
inline Extended extendedFromInteger(std::uint64_t magnitude, bool negative = false) {
  long double v = static_cast<long double>(magnitude);
  return {negative ? -v : v};
}
inline Extended add(Extended a, Extended b) { return {a.value + b.value}; }
inline Extended subtract(Extended a, Extended b) { return {a.value - b.value}; }
inline Extended multiply(Extended a, Extended b) { return {a.value * b.value}; }
inline Extended timesThreeQuarters(Extended a) { return {a.value * 0.75L}; }
inline Extended timesQuarter(Extended a) { return {a.value * 0.25L}; }
inline Extended fromPortable(portable::Extended x) {
  Extended e;
  static_assert(sizeof e.value >= 10, "the x87 format takes ten bytes");
  std::memcpy(&e.value, &x.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&e.value) + 8, &x.signExponent, 2);
  return e;
}
// Powers of ten up to 10^19 are exact (5^19 < 2^64): one division rounds once.
inline constexpr auto kHardwarePowersOfTen = [] {
  struct Table {
    long double power[20];
  } table{};
  table.power[0] = 1;
  for (int i = 1; i < 20; ++i) table.power[i] = table.power[i - 1] * 10;
  return table;
}();
inline Extended extendedFromShortDecimal(std::uint64_t magnitude, int fractionDigits,
                                         bool negative) {
  long double v = static_cast<long double>(magnitude) / kHardwarePowersOfTen.power[fractionDigits];
  return {negative ? -v : v};
}
inline Extended extendedFromDecimal(const DecimalText& number) {
  return fromPortable(portable::extendedFromDecimal(number));
}
inline float toFloat(Extended value) { return static_cast<float>(value.value); }
inline double toDouble(Extended value) { return static_cast<double>(value.value); }
inline float floatFromShortDecimal(std::uint64_t magnitude, int fractionDigits, bool negative) {
  return toFloat(extendedFromShortDecimal(magnitude, fractionDigits, negative));
}
inline bool isNaN(Extended value) { return value.value != value.value; }
inline bool isInfinite(Extended value) {
  return value.value - value.value != 0 && value.value == value.value;
}
inline bool signBit(Extended value) {
  unsigned char top;
  std::memcpy(&top, reinterpret_cast<const char*>(&value.value) + 9, 1);
  return (top & 0x80u) != 0;
}
inline Extended negate(Extended value) { return {-value.value}; }
inline Extended absolute(Extended value) { return signBit(value) ? negate(value) : value; }
inline bool lessThan(Extended a, Extended b) { return a.value < b.value; }
inline bool equal(Extended a, Extended b) { return a.value == b.value; }
inline std::int32_t truncateToInt32(Extended value) {
  if (isNaN(value)) return 0;
  if (value.value >= 2147483647.0L) return 2147483647;
  if (value.value <= -2147483648.0L) return -2147483647 - 1;
  return static_cast<std::int32_t>(value.value);
}
inline Extended operator+(Extended a, Extended b) { return add(a, b); }
inline Extended operator-(Extended a, Extended b) { return subtract(a, b); }
inline Extended operator*(Extended a, Extended b) { return multiply(a, b); }

#else

using portable::absolute;
using portable::add;
using portable::equal;
using portable::Extended;
using portable::extendedFromDecimal;
using portable::extendedFromFloat;
using portable::extendedFromInteger;
using portable::extendedFromShortDecimal;
using portable::floatFromShortDecimal;
using portable::isInfinite;
using portable::isNaN;
using portable::lessThan;
using portable::multiply;
using portable::negate;
using portable::signBit;
using portable::subtract;
using portable::timesQuarter;
using portable::timesThreeQuarters;
using portable::toDouble;
using portable::toFloat;
using portable::truncateToInt32;

#endif

// Which arithmetic this build uses, for the benchmark and the tests.
constexpr bool kHardwareExtended =
#ifdef RATING_HARDWARE_EXTENDED
    true;
#else
    false;
#endif

}  // namespace rating

#endif  // RATING_REPORT_EXTENDED_H_
