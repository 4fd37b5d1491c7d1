// Building tables of standings in tests.
#ifndef RATING_TESTS_STANDINGS_TABLE_HELPERS_H_
#define RATING_TESTS_STANDINGS_TABLE_HELPERS_H_

#include <cstdint>
#include <numeric>
#include <optional>
#include <vector>

#include "standings/comparison.h"
#include "standings/ranking.h"
#include "test_util.h"

namespace rating::test {

// The table of two reports whose lists are ranked already, pairing them as
// they stand: each record's row is its rank.
inline StandingsTable tableOfRankedLists(const TurnReport& now, const TurnReport& before) {
  std::vector<std::uint32_t> newRowAtRank(now.players.size());
  std::vector<std::uint32_t> oldRowAtRank(before.players.size());
  std::iota(newRowAtRank.begin(), newRowAtRank.end(), 0u);
  std::iota(oldRowAtRank.begin(), oldRowAtRank.end(), 0u);
  return compareStandings(now, before, pairByName(now.players, before.players, test::kPinnedKey),
                          newRowAtRank, oldRowAtRank);
}

// The table as the run makes it from two lists in file order: paired, then
// both ranked, then compared.
inline StandingsTable rankAndCompare(TurnReport& now, TurnReport& before) {
  NamePairing pairing = pairByName(now.players, before.players, test::kPinnedKey);
  std::vector<std::uint32_t> newRowAtRank = rankPlayers(now.players);
  std::vector<std::uint32_t> oldRowAtRank = rankPlayers(before.players);
  return compareStandings(now, before, pairing, newRowAtRank, oldRowAtRank);
}

inline std::vector<PlayerComparison> allLines(const StandingsTable& table) {
  std::vector<PlayerComparison> lines;
  StandingsCursor cursor = startOfTable(table);
  while (std::optional<PlayerComparison> line = nextComparison(cursor)) lines.push_back(*line);
  return lines;
}

}  // namespace rating::test

#endif  // RATING_TESTS_STANDINGS_TABLE_HELPERS_H_
