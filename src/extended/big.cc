/*
 * Unsigned big integers held as 32-bit limbs, least significant first, in limb[0..size). Trimming
 * keeps the top limb nonzero, and zero has size 0. multiplyAdd and multiplyByPowerOfTen grow a
 * value, shiftLeft, shiftRightOne and subtractFrom change it in place, and compare, bitLength,
 * bitAt and topBits read it. Each changing operation ends with trim, which compare relies on.
 */
#include "extended/big.h"

#include <bit>
#include <cassert>

namespace rating::portable {
namespace {

std::uint32_t& at(Big& x, int i) { return x.limb[static_cast<std::size_t>(i)]; }
std::uint32_t at(const Big& x, int i) { return x.limb[static_cast<std::size_t>(i)]; }

void trim(Big& x) {
  while (x.size > 0 && at(x, x.size - 1) == 0) --x.size;
}

}  // namespace

// Computes x * factor + addend, with the addend entering as the first carry. For example, x =
// [0xFFFFFFFF], factor 2 and addend 1 give t = 0x1FFFFFFFF, a low limb of 0xFFFFFFFF and a new
// limb of 1. On an empty x, a nonzero addend becomes the only limb.
void multiplyAdd(Big& x, std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (int i = 0; i < x.size; ++i) {
    std::uint64_t t = std::uint64_t{at(x, i)} * factor + carry;
    at(x, i) = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) {
    assert(x.size < kLimbs);
    at(x, x.size++) = static_cast<std::uint32_t>(carry);
  }
  trim(x);  // a factor of 0
}

// Steps by 10^9, the largest power of ten that fits a limb, then by 10^r for the remaining r < 9.
// For n = 20 that is two 10^9 steps, then 100.
void multiplyByPowerOfTen(Big& x, std::int64_t n) {
  assert(n >= 0);
  for (; n >= 9; n -= 9) multiplyAdd(x, 1000000000u, 0);
  std::uint32_t rest = 1;
  for (; n > 0; --n) rest *= 10;
  multiplyAdd(x, rest, 0);
}

void shiftLeft(Big& x, int bits) {
  assert(bits >= 0 && bitLength(x) + bits <= kLimbs * 32);
  if (x.size == 0) return;
  int words = bits / 32, rest = bits % 32;
  // One limb more takes the bits shifted out of the top. The loop goes from the top down, and each
  // limb reads only sources at or below itself, so no source is overwritten before it is read.
  int size = x.size + words + 1;
  if (size > kLimbs) size = kLimbs;  // the top limb would be zero (asserted above)
  for (int i = size - 1; i >= 0; --i) {
    int from = i - words;
    std::uint64_t high = from >= 0 && from < x.size ? at(x, from) : 0;
    std::uint64_t low = from - 1 >= 0 && from - 1 < x.size ? at(x, from - 1) : 0;
    // Joins limbs from and from - 1 into 64 bits, shifts them by rest, and keeps the upper 32
    // bits.
    at(x, i) = static_cast<std::uint32_t>(((high << 32 | low) << rest) >> 32);
  }
  x.size = size;
  trim(x);
}

void shiftRightOne(Big& x) {
  for (int i = 0; i < x.size; ++i) {
    std::uint32_t next = i + 1 < x.size ? at(x, i + 1) : 0;
    at(x, i) = (at(x, i) >> 1) | (next << 31);
  }
  trim(x);
}

void subtractFrom(Big& a, const Big& b) {
  assert(compare(a, b) >= 0);
  std::int64_t borrow = 0;
  for (int i = 0; i < a.size; ++i) {
    // Each limb subtracts the borrow and b's limb (zero past b's size). A negative result takes
    // one from the next limb.
    std::int64_t t = std::int64_t{at(a, i)} - borrow - (i < b.size ? std::int64_t{at(b, i)} : 0);
    borrow = t < 0 ? 1 : 0;
    at(a, i) = static_cast<std::uint32_t>(t + (borrow << 32));
  }
  trim(a);
}

int bitLength(const Big& x) {
  if (x.size == 0) return 0;
  return (x.size - 1) * 32 + std::bit_width(at(x, x.size - 1));
}

bool bitAt(const Big& x, int i) {
  if (i < 0 || i >= x.size * 32) return false;
  return ((at(x, i / 32) >> (i % 32)) & 1u) != 0;
}

// This relies on trimming: more limbs always means a larger value.
int compare(const Big& a, const Big& b) {
  if (a.size != b.size) return a.size < b.size ? -1 : 1;
  for (int i = a.size - 1; i >= 0; --i) {
    if (at(a, i) != at(b, i)) return at(a, i) < at(b, i) ? -1 : 1;
  }
  return 0;
}

// top holds bits length-1 down to length-64, zero-filled when the value is shorter, since bitAt
// gives false below 0. In below, bit length-65 goes to the top bit, and bit 0 is set if any lower
// bit is set. For length 70: bits 69..6 go to top, bit 5 to below's top bit, and bits 4..0 fold
// into bit 0.
std::uint64_t topBits(const Big& x, std::uint64_t& below) {
  assert(x.size > 0);
  int length = bitLength(x);
  std::uint64_t top = 0;
  for (int i = 0; i < 64; ++i) top = (top << 1) | (bitAt(x, length - 1 - i) ? 1 : 0);
  below = bitAt(x, length - 65) ? std::uint64_t{1} << 63 : 0;
  for (int i = length - 66; i >= 0 && (below & 1) == 0; --i) below |= bitAt(x, i) ? 1 : 0;
  return top;
}

}  // namespace rating::portable
