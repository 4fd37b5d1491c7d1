#include "standings/ranking.h"

#include <gtest/gtest.h>

#include "test_util.h"

#include <cmath>
#include <random>
#include <string>

namespace rating {
namespace {

std::vector<PlayerRecord> recordsWithRatings(const std::vector<float>& ratings) {
  std::vector<PlayerRecord> players;
  for (std::size_t i = 0; i < ratings.size(); ++i) {
    PlayerRecord r;
    r.name = test::lastingName("P" + std::to_string(i));
    r.rating = ratings[i];
    players.push_back(r);
  }
  return players;
}

std::string names(const std::vector<PlayerRecord>& players) {
  std::string s;
  for (const PlayerRecord& p : players) s += std::string(p.name) + " ";
  return s;
}

// The exchange sort whose result ranking must reproduce, literally.
void exchangeSort(std::vector<PlayerRecord>& players) {
  for (std::size_t i = 0; i < players.size(); ++i) {
    for (std::size_t j = i + 1; j < players.size(); ++j) {
      if (!(players[i].rating > players[j].rating)) std::swap(players[i], players[j]);
    }
  }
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
    std::vector<PlayerRecord> players = recordsWithRatings(c.ratings);
    rankPlayers(players);
    EXPECT_EQ(names(players), c.want);
  }
}

TEST(Ranking, MatchesTheExchangeSortOnRandomListsFullOfTies) {
  std::mt19937 random(12345);
  for (int round = 0; round < 500; ++round) {
    std::size_t size = random() % 40;
    int distinct = 1 + static_cast<int>(random() % 6);
    std::vector<float> ratings;
    for (std::size_t i = 0; i < size; ++i) {
      int v = static_cast<int>(random() % distinct) - distinct / 2;
      ratings.push_back(v == 0 && random() % 2 ? -0.0f : static_cast<float>(v) * 1.5f);
    }
    SCOPED_TRACE(testing::PrintToString(ratings));
    std::vector<PlayerRecord> want = recordsWithRatings(ratings);
    exchangeSort(want);
    std::vector<PlayerRecord> got = recordsWithRatings(ratings);
    rankPlayers(got);
    ASSERT_EQ(names(got), names(want));
  }
}

TEST(Ranking, NaNRatingsGiveADeterministicOrder) {
  float nan = std::nanf("");
  std::vector<float> ratings = {nan, 3, nan, 5, 3, nan};
  std::vector<PlayerRecord> first = recordsWithRatings(ratings);
  std::vector<PlayerRecord> second = recordsWithRatings(ratings);
  rankPlayers(first);
  rankPlayers(second);
  EXPECT_EQ(names(first), names(second));
  EXPECT_EQ(names(first).substr(0, 9), "P3 P4 P1 ");  // the numbers lead, as ranked
}

}  // namespace
}  // namespace rating
