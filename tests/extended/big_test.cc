// The big integers of the decimal input, on their own: each operation
// against values worked out by hand, carries and borrows across limbs, the
// largest value the decimal input makes, and the assertion that no carry is
// lost.
#include "extended/big.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace rating::portable {
namespace {

// The number with these limbs, least significant first; the last nonzero.
Big fromLimbs(const std::vector<std::uint32_t>& limbs) {
  Big x;
  std::copy(limbs.begin(), limbs.end(), x.limb.begin());
  x.size = static_cast<int>(limbs.size());
  return x;
}

std::vector<std::uint32_t> limbsOf(const Big& x) {
  return std::vector<std::uint32_t>(x.limb.begin(), x.limb.begin() + x.size);
}

TEST(Big, MultiplyAddCarriesAcrossLimbs) {
  struct Case {
    std::vector<std::uint32_t> x;
    std::uint32_t factor, addend;
    std::vector<std::uint32_t> want;
  } cases[] = {
      {{}, 10, 0, {}},
      {{}, 10, 7, {7}},
      {{0xFFFFFFFFu}, 0xFFFFFFFFu, 0xFFFFFFFFu, {0, 0xFFFFFFFFu}},
      {{0xFFFFFFFFu, 0xFFFFFFFFu}, 1, 1, {0, 0, 1}},
      {{5, 6}, 0, 0, {}},
      {{0x80000000u}, 2, 0, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.factor << " " << c.addend);
    Big x = fromLimbs(c.x);
    multiplyAdd(x, c.factor, c.addend);
    EXPECT_EQ(limbsOf(x), c.want);
  }
}

TEST(Big, PowersOfTenAndShifts) {
  Big x;
  multiplyAdd(x, 1, 1);
  multiplyByPowerOfTen(x, 20);  // 10^20 = 0x5_6BC75E2D_63100000
  EXPECT_EQ(limbsOf(x), (std::vector<std::uint32_t>{0x63100000u, 0x6BC75E2Du, 5}));
  EXPECT_EQ(bitLength(x), 67);
  shiftLeft(x, 33);
  EXPECT_EQ(limbsOf(x), (std::vector<std::uint32_t>{0, 0xC6200000u, 0xD78EBC5Au, 0xA}));
  shiftRightOne(x);
  EXPECT_EQ(limbsOf(x), (std::vector<std::uint32_t>{0, 0x63100000u, 0x6BC75E2Du, 5}));
  for (int i = 0; i < 32; ++i) shiftRightOne(x);
  EXPECT_EQ(limbsOf(x), (std::vector<std::uint32_t>{0x63100000u, 0x6BC75E2Du, 5}));
}

TEST(Big, SubtractBorrowsAndCompareOrders) {
  Big a = fromLimbs({0, 0, 1});  // 2^64
  Big b = fromLimbs({1});
  EXPECT_EQ(compare(a, b), 1);
  EXPECT_EQ(compare(b, a), -1);
  subtractFrom(a, b);
  EXPECT_EQ(limbsOf(a), (std::vector<std::uint32_t>{0xFFFFFFFFu, 0xFFFFFFFFu}));
  EXPECT_EQ(compare(a, fromLimbs({0xFFFFFFFFu, 0xFFFFFFFFu})), 0);
  EXPECT_EQ(compare(fromLimbs({2, 1}), fromLimbs({1, 2})), -1);  // the top limb decides
  subtractFrom(a, a);
  EXPECT_EQ(a.size, 0);
}

TEST(Big, TopBitsGiveTheRoundingWord) {
  struct Case {
    std::vector<std::uint32_t> x;
    std::uint64_t wantTop, wantBelow;
  } cases[] = {
      {{3}, std::uint64_t{3} << 62, 0},              // fewer than 64 bits
      {{0x21, 0, 0x40}, std::uint64_t{1} << 63, 1},  // 2^70 + 33: sticky only
      {{0x61, 0, 0x40}, std::uint64_t{1} << 63, (std::uint64_t{1} << 63) | 1},  // + 2^6
      {{0x40, 0, 0x40}, std::uint64_t{1} << 63, std::uint64_t{1} << 63},        // a tie
      {{0xFFFFFFFFu, 0xFFFFFFFFu}, ~std::uint64_t{0}, 0},                       // exactly 64 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.wantTop << " " << c.wantBelow);
    std::uint64_t below = 7;
    EXPECT_EQ(topBits(fromLimbs(c.x), below), c.wantTop);
    EXPECT_EQ(below, c.wantBelow);
    EXPECT_TRUE(bitAt(fromLimbs(c.x), bitLength(fromLimbs(c.x)) - 1));
  }
}

// The largest value the decimal input builds: a divisor of 10^293 shifted up
// by 67 bits, and one limb more while shifting.
TEST(Big, HoldsTheDecimalInputsLargestValue) {
  Big x;
  multiplyAdd(x, 1, 1);
  multiplyByPowerOfTen(x, 293);
  EXPECT_EQ(bitLength(x), 974);  // 293 * log2(10) = 973.3
  shiftLeft(x, 67);
  EXPECT_EQ(bitLength(x), 974 + 67);
  EXPECT_LE(x.size + 1, kLimbs);
}

#ifndef NDEBUG
TEST(BigDeathTest, ACarryPastTheLastLimbIsCaught) {
  Big full;
  full.size = kLimbs;
  full.limb.fill(0xFFFFFFFFu);
  EXPECT_DEATH(multiplyAdd(full, 2, 0), "");
  Big top;
  multiplyAdd(top, 1, 1);
  shiftLeft(top, kLimbs * 32 - 1);
  EXPECT_DEATH(shiftLeft(top, 1), "");
}
#endif

}  // namespace
}  // namespace rating::portable
