// The one rounding of the extended arithmetic, on its own: the decision to
// round up, the rounding and packing of a result, and the shift that keeps
// the bits that fall off as a rounding bit and a sticky bit.
#include "extended/rounding.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace rating::portable {
namespace {

constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

TEST(Rounding, RoundsUpAboveHalfAndOnATieToEven) {
  struct Case {
    std::uint64_t kept, rest, half;
    bool want;
  } cases[] = {
      {4, 0, 8, false},           {4, 7, 8, false},          {4, 9, 8, true},
      {4, 8, 8, false},           {5, 8, 8, true},           {5, 7, 8, false},
      {0, kTop, kTop, false},     {1, kTop, kTop, true},     {0, kTop + 1, kTop, true},
      {0, kTop - 1, kTop, false}, {7, kAllOnes, kTop, true}, {1, 1, 1, true},
      {2, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kept << " " << c.rest << " " << c.half);
    EXPECT_EQ(roundsUp(c.kept, c.rest, c.half), c.want);
  }
}

TEST(Rounding, RoundPackRoundsToNearestEvenAndCarriesIntoTheExponent) {
  struct Case {
    int exponent;
    std::uint64_t significand, below;
    std::uint64_t wantSignificand;
    std::uint16_t wantSignExponent;  // positive values
  } cases[] = {
      {0, kTop, 0, kTop, kBias},
      {0, kTop, kTop - 1, kTop, kBias},      // under half: down
      {0, kTop, kTop, kTop, kBias},          // a tie, even: stays
      {0, kTop | 1, kTop, kTop | 2, kBias},  // a tie, odd: up to even
      {0, kTop, kTop | 1, kTop | 1, kBias},  // over half: up
      {5, kAllOnes, kTop, kTop, kBias + 6},  // carry out of the top
      {5, kAllOnes, kTop - 1, kAllOnes, kBias + 6 - 1},
      {kMaxExponent, kAllOnes, kTop, kTop, kSpecial},  // carried past the range
      {kMaxExponent, kAllOnes, 1, kAllOnes, kSpecial - 1},
      {kMinExponent, kTop, 0, kTop, 1},
      {kMinExponent - 1, kAllOnes, kTop, kTop, 1},  // carried into the range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.exponent << " " << std::hex << c.significand << " " << c.below);
    for (bool negative : {false, true}) {
      Extended got = roundPack(negative, c.exponent, c.significand, c.below);
      EXPECT_EQ(got.significand, c.wantSignificand);
      EXPECT_EQ(got.signExponent, c.wantSignExponent | (negative ? 0x8000u : 0u));
    }
  }
}

TEST(Rounding, AResultBelowTheNormalRangeIsRefused) {
  // Where the x87 unit would give a subnormal, the format's own code has no
  // result to give: packing one is asserted against.
#ifdef NDEBUG
  GTEST_SKIP() << "the assertions are off in this build; they run under the sanitizers";
#endif
  struct Case {
    int exponent;
    std::uint64_t significand, below;
  } cases[] = {
      {kMinExponent - 1, kAllOnes, 0},         // just under, not carried
      {kMinExponent - 1, kAllOnes, kTop - 1},  // under half a step short
      {kMinExponent - 1, kTop, 0},
      {kMinExponent - 64, kTop, kTop},
      {kMinExponent - 1000, kTop, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.exponent << " " << std::hex << c.significand << " " << c.below);
    EXPECT_DEATH(roundPack(false, c.exponent, c.significand, c.below), "kMinExponent");
    if (c.below == 0) {
      EXPECT_DEATH(pack(true, c.exponent, c.significand), "kMinExponent");
    }
  }
}

TEST(Rounding, ShiftRightStickyKeepsTheRoundingBitAndAnythingBelow) {
  constexpr std::uint64_t kEnds = kTop | 1;  // the top bit and the lowest
  struct Case {
    std::uint64_t s;
    int d;
    std::uint64_t wantHigh, wantLow;
  } cases[] = {
      {kEnds, 0, kEnds, 0},
      {kEnds, 1, kTop >> 1, kTop},
      {kEnds, 63, 1, 2},
      {kEnds, 64, 0, kEnds},
      {kEnds, 65, 0, (kTop >> 1) | 1},  // the lowest bit fell off: sticky
      {kTop, 65, 0, kTop >> 1},         // nothing fell off
      {kEnds, 127, 0, 1},
      {kTop, 127, 0, 1},
      {kTop, 128, 0, 1},  // all of it below the rounding bit
      {kEnds, 1000, 0, 1},
      {kAllOnes, 66, 0, (kAllOnes >> 2) | 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.s << std::dec << " >> " << c.d);
    std::uint64_t high = 7, low = 7;
    shiftRightSticky(c.s, c.d, high, low);
    EXPECT_EQ(high, c.wantHigh);
    EXPECT_EQ(low, c.wantLow);
  }
}

}  // namespace
}  // namespace rating::portable
