// The extended format and its special values, in the program's own code.
//
// Every intermediate result of the program's arithmetic is held in a binary
// format with a 64-bit significand and a 15-bit exponent: the x87 80-bit
// format. A value is stored in the x87 layout: the sign and the biased
// exponent (bias 16383; 0 for zeros and denormals, 0x7FFF for infinities and
// NaNs), and the significand with its explicit integer bit:
// value = significand * 2^(exponent - 16383 - 63).
//
// The NaN rules are those of the x87 unit, to the bit: an invalid operation
// (inf - inf, 0 * inf) gives the default NaN, which is negative; a NaN
// operand is passed on quieted, and of two NaNs the one with the larger
// significand (the positive one when they are equal).
//
// Inside the library a finite nonzero value is worked on unpacked: a sign, an
// unbiased exponent e and a significand s with its top bit set,
// value = s * 2^(e - 63).
#ifndef RATING_EXTENDED_FORMAT_H_
#define RATING_EXTENDED_FORMAT_H_

#include <cassert>
#include <cstdint>

namespace rating::portable {

struct Extended {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;  // sign in bit 15
};

inline constexpr int kBias = 16383;
inline constexpr unsigned kSpecial = 0x7FFF;  // the biased exponent of infinities and NaNs
inline constexpr std::uint64_t kTop = std::uint64_t{1} << 63;    // the integer bit
inline constexpr std::uint64_t kQuiet = std::uint64_t{1} << 62;  // set in a quiet NaN
// The unbiased exponents of the least and the greatest normal value.
inline constexpr int kMinExponent = 1 - kBias;
inline constexpr int kMaxExponent = kBias;

// The value with these fields; `biased` is at most kSpecial.
inline Extended make(bool negative, unsigned biased, std::uint64_t significand) {
  assert(biased <= kSpecial);
  return {significand, static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | biased)};
}
inline unsigned biasedExponent(Extended x) { return x.signExponent & kSpecial; }
inline bool negativeSign(Extended x) { return (x.signExponent & 0x8000u) != 0; }
inline bool isZero(Extended x) { return biasedExponent(x) == 0 && x.significand == 0; }
inline Extended zero(bool negative) { return make(negative, 0, 0); }
inline Extended infinity(bool negative) { return make(negative, kSpecial, kTop); }
// The x87 default NaN, made by invalid operations: negative, quiet, no payload.
inline Extended defaultNaN() { return make(true, kSpecial, kTop | kQuiet); }

// The result of an operation of which `a`, `b` or both are NaNs: quieted,
// the larger significand, the positive one of two equal significands.
Extended propagateNaN(Extended a, Extended b);

// The unbiased exponent of a finite nonzero `x` (from kMinExponent - 63 to
// kMaxExponent), with its significand shifted so that the top bit is set in
// `significand` (a denormal of the format is normalised).
int unpack(Extended x, std::uint64_t& significand);

// The value significand * 2^(exponent - 63), which needs no rounding:
// `significand` has its top bit set; above the format's normal range the
// result is an infinity of its sign. Below it the x87 unit would give a
// subnormal, which this format's code does not make: `exponent` must be at
// least kMinExponent, and that is asserted (where assertions run: the
// sanitizer and fuzzing builds; elsewhere such a result is not defined).
// The program's values never come near: see extended/arithmetic.h.
Extended pack(bool negative, int exponent, std::uint64_t significand);

bool isNaN(Extended value);
// Used by tests.
bool isInfinite(Extended value);
bool signBit(Extended value);
Extended absolute(Extended value);
Extended negate(Extended value);
// IEEE comparisons: false whenever a NaN takes part; -0 equals +0. Used by
// tests.
bool lessThan(Extended a, Extended b);
bool equal(Extended a, Extended b);

}  // namespace rating::portable

#endif  // RATING_EXTENDED_FORMAT_H_
