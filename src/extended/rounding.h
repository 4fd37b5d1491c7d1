// Rounding to nearest, ties to even: the one rounding of every operation.
//
// The bits below a result's kept ones are carried as a second 64-bit word
// whose top bit is the rounding bit and whose other bits only tell whether
// anything lies below it (a "sticky" lowest bit).
#ifndef RATING_EXTENDED_ROUNDING_H_
#define RATING_EXTENDED_ROUNDING_H_

#include <cstdint>

#include "extended/format.h"

namespace rating::portable {

// Whether `kept`, with `rest` the bits below it and `half` the weight of the
// first of them, rounds up to the next value: rest above half, or exactly
// half and kept odd. `half` is a power of two and `rest` below twice it.
inline bool roundsUp(std::uint64_t kept, std::uint64_t rest, std::uint64_t half) {
  assert(half != 0 && (half & (half - 1)) == 0 && rest / 2 < half);
  return rest > half || (rest == half && (kept & 1) != 0);
}

// (significand + below / 2^64) * 2^(exponent - 63), rounded to nearest even
// at 64 bits and packed: `significand` has its top bit set; `below` is any
// word, read as the rounding bit and the sticky bits. A carry out of the top
// steps the exponent. Above the normal range an infinity; below it, after
// rounding, asserted against, as in `pack`.
Extended roundPack(bool negative, int exponent, std::uint64_t significand, std::uint64_t below);

// `s` shifted right by `d` bits (d >= 0) into two words: `high` the bits
// kept, `low` those that fall below, in the form of `below` above (the bits
// that fall off `low` too are kept as its sticky lowest bit).
void shiftRightSticky(std::uint64_t s, int d, std::uint64_t& high, std::uint64_t& low);

}  // namespace rating::portable

#endif  // RATING_EXTENDED_ROUNDING_H_
