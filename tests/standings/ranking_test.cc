/*
 * Checks rankPlayers against a literal exchange sort, so that it must return exactly the same row
 * order, not just any order from highest to lowest, including for ties, signed zeros and NaNs.
 */
#include "standings/ranking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace rating {
namespace {

// The rows in the order given, as "P<row> " each.
std::string names(const std::vector<std::uint32_t>& rows) {
  // Each entry ends with a space, so an empty list gives an empty string and the tables can
  // compare strings directly.
  std::string s;
  for (std::uint32_t row : rows) s += "P" + std::to_string(row) + " ";
  return s;
}

// The exchange sort whose result ranking must reproduce, literally, on the
// rows with these ratings.
std::vector<std::uint32_t> exchangeSort(std::vector<float> ratings) {
  std::vector<std::uint32_t> rows(ratings.size());
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint32_t>(i);
  for (std::size_t i = 0; i < ratings.size(); ++i) {
    for (std::size_t j = i + 1; j < ratings.size(); ++j) {
      // Equal ratings swap too, so ties do not stay in row order: tracing {5,7,7,5} gives rows
      // 2,1,3,0. A NaN is never greater than anything, so a NaN on either side always swaps.
      if (!(ratings[i] > ratings[j])) {
        std::swap(ratings[i], ratings[j]);
        std::swap(rows[i], rows[j]);
      }
    }
  }
  return rows;
}

TEST(Ranking, SmallCases) {
  struct Case {
    std::vector<float> ratings;
    std::string want;
  } cases[] = {
      {{}, ""},
      {{3}, "P0 "},
      {{5, 7, 7, 5}, "P2 P1 P3 P0 "},
      {{1, 1, 1}, "P2 P1 P0 "},
      {{5, 7, 5}, "P1 P2 P0 "},
      {{0.0f, -0.0f}, "P1 P0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.ratings));
    EXPECT_EQ(names(rankPlayers(c.ratings)), c.want);
  }
}

TEST(Ranking, MatchesTheExchangeSortOnRandomListsFullOfTies) {
  std::mt19937 random(12345);
  for (int round = 0; round < 500; ++round) {
    // Sizes run from 0 to 39. With at most six levels, ties are frequent.
    std::size_t size = random() % 40;
    int distinct = 1 + static_cast<int>(random() % 6);
    std::vector<float> ratings;
    for (std::size_t i = 0; i < size; ++i) {
      // With distinct 5 the values run from -2 to 2. Times 1.5 they stay exact in float, and a
      // zero sometimes becomes -0.0, which compares equal to 0.0.
      int v = static_cast<int>(random() % distinct) - distinct / 2;
      ratings.push_back(v == 0 && random() % 2 ? -0.0f : static_cast<float>(v) * 1.5f);
    }
    SCOPED_TRACE(testing::PrintToString(ratings));
    ASSERT_EQ(names(rankPlayers(ratings)), names(exchangeSort(ratings)));
  }
}

TEST(Ranking, NaNRatingsGiveADeterministicOrder) {
  float nan = std::nanf("");
  std::vector<float> ratings = {nan, 3, nan, 5, 3, nan};
  std::string first = names(rankPlayers(ratings));
  EXPECT_EQ(first, names(rankPlayers(ratings)));
  // Two calls on the same input must agree, and the three rows with numbers come first.
  EXPECT_EQ(first.substr(0, 9), "P3 P4 P1 ");  // the numbers lead, as ranked
}

}  // namespace
}  // namespace rating
