// Big: a nonnegative integer of up to kLimbs 32-bit limbs, for the decimal
// input's exact path (extended/decimal.h), which needs at most 34 limbs
// (the bound is checked where its digit limits are set). No operation lets
// a bit fall off the top: each asserts that its result fits.
#ifndef RATING_EXTENDED_BIG_H_
#define RATING_EXTENDED_BIG_H_

#include <array>
#include <cstdint>

namespace rating::portable {

inline constexpr int kLimbs = 48;

// Limbs least significant first; limb[size - 1] is nonzero, or size is 0 for
// the value 0; limbs from `size` on are not read.
struct Big {
  std::array<std::uint32_t, kLimbs> limb{};
  int size = 0;
};

// x = x * factor + addend, for any factor and addend.
void multiplyAdd(Big& x, std::uint32_t factor, std::uint32_t addend);
// x = x * 10^n, n >= 0.
void multiplyByPowerOfTen(Big& x, std::int64_t n);
// x = x * 2^bits, bits >= 0.
void shiftLeft(Big& x, int bits);
// x = floor(x / 2).
void shiftRightOne(Big& x);
// a = a - b, for a >= b.
void subtractFrom(Big& a, const Big& b);

// The number of bits of x, 0 for 0.
int bitLength(const Big& x);
// Bit i of x (0 the lowest); 0 for any i outside [0, bitLength(x)).
bool bitAt(const Big& x, int i);
// -1, 0 or 1 as a is less than, equal to or greater than b.
int compare(const Big& a, const Big& b);

// The top 64 bits of a nonzero x, from its highest set bit down (zeros
// below it where x has fewer bits), and in `below` the rest as the
// extended/rounding.h rounding word: the next bit on top, then a sticky
// lowest bit for anything nonzero under it.
std::uint64_t topBits(const Big& x, std::uint64_t& below);

}  // namespace rating::portable

#endif  // RATING_EXTENDED_BIG_H_
