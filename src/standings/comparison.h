// Pairing the players of two ranked reports by name, and the values of each
// line of the rating table.
//
// The table has one line per continuing player, in the later report's ranked
// order, paired with the first record of the same name in the earlier
// report's ranked order; then one line per departed player (an earlier record
// whose name no later record bears) in the earlier report's ranked order.
// A later player without a namesake gets no line. Departed players take the
// places after the later report's player count, one by one.
//
// Each report's players are seen in two orders, and every index here says
// which it points into: a *row* is an index into a report's players in file
// order, before ranking; a *rank* is an index into its ranked list (the
// place less one).
//
// The players are paired once, by row, before ranking (pairByName). Two
// pairings are wanted from it, and they differ where the earlier report has
// two records of one name: the table pairs a later player with the first
// namesake in ranked order, while the column7 change width takes the first in
// row order. compareStandings carries the row pairing through both rankings
// and keeps both.
#ifndef RATING_STANDINGS_COMPARISON_H_
#define RATING_STANDINGS_COMPARISON_H_

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "report/player_rows.h"
#include "report/report_reader.h"
#include "standings/name_index.h"

namespace rating {

// The values of a table line that depend on both of its records. On a
// departed line the changes are the earlier values negated and the sums are
// 0. Changes are truncated toward zero and saturated at the 32-bit limits.
struct PairValues {
  std::int32_t column5Change = 0, column6Change = 0, weightedChange = 0, column7Change = 0;
  float newColumnSum = 0, oldColumnSum = 0;  // continuing lines only
  double absColumnSumChange = 0;             // continuing lines only
};

// The values of one line of the table.
struct PlayerComparison {
  bool departed = false;
  std::string_view name;
  std::int32_t newPlace = 0;
  std::int32_t oldPlace = 0;
  const PlayerRecord* newRecord = nullptr;  // null on a departed line
  const PlayerRecord* oldRecord = nullptr;
  PairValues values;
};

// Who bears whose name, by row, found once with one index over the earlier
// list before either list is ranked.
struct NamePairing {
  // By later row: the earlier row of the first record of its name, or -1.
  std::vector<std::int32_t> namesakeRow;
  // By earlier row: the earlier row of the first record of its name (its own
  // for the first).
  std::vector<std::int32_t> firstRowOfName;
};

// Pairs the two lists by name in about linear time, with names hashed under
// `key` (see name_index.h); the pairing is the same whatever the key.
NamePairing pairByName(const std::vector<PlayerRecord>& newPlayers,
                       const std::vector<PlayerRecord>& oldPlayers, const NameKey& key);

// The table of two ranked reports, as plain data, indexed by rank. Both
// reports must stay as they are while it is used.
struct StandingsTable {
  const TurnReport* newReport = nullptr;
  const TurnReport* oldReport = nullptr;
  // By later rank: the earlier rank of the record its line pairs it with
  // (the first of its name in ranked order), or -1 when it gets no line.
  std::vector<std::int32_t> partnerRank;
  // By later rank: the earlier rank of the first record of its name in row
  // order, or -1. The same as partnerRank except where the earlier report
  // has two records of one name; the column7 change width is taken from
  // these pairs.
  std::vector<std::int32_t> rowNamesakeRank;
  // By later rank: the values of its line with its partner, worked out once:
  // the earlier records lie all over memory, and the table is walked twice.
  std::vector<PairValues> pairValues;
  // By earlier rank: whether no later record bears its name.
  std::vector<bool> departed;
};

// The table of two ranked reports. `pairing` was made before they were
// ranked, and `newRowAtRank` and `oldRowAtRank` are what rankPlayers returned
// for each: for each rank, the record's row. Runs in linear time.
StandingsTable compareStandings(const TurnReport& newReport, const TurnReport& oldReport,
                                const NamePairing& pairing,
                                const std::vector<std::uint32_t>& newRowAtRank,
                                const std::vector<std::uint32_t>& oldRowAtRank);

// A walk over the lines of a table: where it stands, and nothing more. The
// table must outlive it; a copy walks on independently.
struct StandingsCursor {
  const StandingsTable* table = nullptr;
  std::size_t newRank = 0;         // the next later rank to look at
  std::size_t oldRank = 0;         // the next earlier rank to look at
  std::int32_t departedPlace = 0;  // the place of the last departed line
};

// A cursor at the first line of `table`.
StandingsCursor startOfTable(const StandingsTable& table);

// The next line of the table, or nothing after the last.
std::optional<PlayerComparison> nextComparison(StandingsCursor& cursor);

// column1 + column2 + column3 + column4, added in that order at extended
// precision and rounded once to float.
float columnSum(const PlayerRecord& record);

}  // namespace rating

#endif  // RATING_STANDINGS_COMPARISON_H_
