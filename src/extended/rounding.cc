/*
 * Rounds a 64-bit significand plus a below-word to nearest even and packs it, and shifts a
 * significand right into that kept-and-below form.
 */
#include "extended/rounding.h"

namespace rating::portable {

Extended roundPack(bool negative, int exponent, std::uint64_t significand, std::uint64_t below) {
  assert((significand & kTop) != 0);
  if (roundsUp(significand, below, kTop)) {
    // All ones plus one wraps to 0: the value is 2^64, stored as kTop one exponent higher.
    if (++significand == 0) {
      significand = kTop;
      ++exponent;
    }
  }
  return pack(negative, exponent, significand);
}

void shiftRightSticky(std::uint64_t s, int d, std::uint64_t& high, std::uint64_t& low) {
  assert(d >= 0);
  if (d == 0) {
    high = s;
    low = 0;
  } else if (d < 64) {
    high = s >> d;
    low = s << (64 - d);
  } else if (d == 64) {
    high = 0;
    low = s;
  } else if (d < 128) {
    high = 0;
    low = (s >> (d - 64)) | ((s << (128 - d)) != 0 ? 1u : 0u);
  } else {
    high = 0;
    low = s != 0 ? 1 : 0;
  }
}

}  // namespace rating::portable
