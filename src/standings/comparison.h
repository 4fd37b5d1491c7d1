// The rating table of two reports: pairing their players by name, ranking
// both, and the values of each line.
//
// The table has one line per continuing player, in the later report's ranked
// order, paired with the first record of the same name in the earlier
// report's ranked order; then one line per departed player (an earlier record
// whose name no later record bears) in the earlier report's ranked order.
// A later player without a namesake gets no line. Departed players take the
// places after the later report's player count, one by one.
//
// Each report's players are seen in two orders, and every index here says
// which it points into: a *row* is an index into a report's rows in file
// order, where they stay; a *rank* is an index into its ranked order (the
// place less one).
//
// Why the players are paired before they are ranked: two pairings are
// wanted, and they differ where the earlier report has two records of one
// name. The table pairs a later player with the first namesake in ranked
// order, while the column7 change width takes the first in row order. The
// names are indexed once, by row, and the table carries that pairing through
// both rankings and keeps both.
#ifndef RATING_STANDINGS_COMPARISON_H_
#define RATING_STANDINGS_COMPARISON_H_

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "report/player_rows.h"
#include "report/report_reader.h"
#include "standings/name_index.h"

namespace rating {

// One line of the table: who it is about and where its records lie. The
// values it prints are worked out from the records, when asked for, by the
// functions after it.
struct PlayerComparison {
  bool departed = false;
  std::string_view name;
  std::int32_t newPlace = 0;
  std::int32_t oldPlace = 0;
  const LaterRecord* newRecord = nullptr;  // null on a departed line
  const EarlierRecord* oldRecord = nullptr;
};

// The values of a line that depend on both of its records. On a departed
// line the changes are the earlier values negated. Changes are truncated
// toward zero and saturated at the 32-bit limits.
std::int32_t column5Change(const PlayerComparison& line);
std::int32_t column6Change(const PlayerComparison& line);
std::int32_t weightedChange(const PlayerComparison& line);
std::int32_t column7Change(const PlayerComparison& line);

// The later record's weighted value and column sum, and the unsigned change
// of the column sum at extended precision, as a double; continuing lines
// only.
float newWeighted(const PlayerComparison& line);
float newColumnSum(const PlayerComparison& line);
double absColumnSumChange(const PlayerComparison& line);

// The lowest and the highest of the places some lines show; none when low
// is above high.
struct PlaceRange {
  std::int32_t low = std::numeric_limits<std::int32_t>::max();
  std::int32_t high = std::numeric_limits<std::int32_t>::min();
};

// The table of two reports, as plain data. Both reports must stay as they
// are while it is used.
struct StandingsTable {
  const LaterReport* newReport = nullptr;
  const EarlierReport* oldReport = nullptr;
  // For each rank, the row that takes it (what rankPlayers gives).
  std::vector<std::uint32_t> newRowAtRank;
  std::vector<std::uint32_t> oldRowAtRank;
  // By later rank: the earlier rank of the record its line pairs it with
  // (the first of its name in ranked order), or -1 when it gets no line.
  std::vector<std::int32_t> partnerRank;
  // By later rank: the earlier row of that record, so that a walk in later
  // rank order reaches it in one step (undefined where partnerRank is -1).
  std::vector<std::uint32_t> partnerRow;
  // By later row: the earlier row of the first record of its name in row
  // order, or -1. The column7 change width is taken from these pairs.
  std::vector<std::int32_t> namesakeRow;
  // By earlier rank: whether no later record bears its name.
  std::vector<bool> departed;
  // The same pairing by row, for walks in row order: by later row, the
  // earlier row of its line's partner, or -1 when it gets no line; by
  // earlier row, whether it is departed.
  std::vector<std::int32_t> partnerRowOfRow;
  std::vector<bool> departedRow;
  // The later and the earlier places the lines show, departed lines
  // included, so that their widths need no walk of the lines.
  PlaceRange newPlaces;
  PlaceRange oldPlaces;
};

// The table of `newReport` and `oldReport`: their players paired by name,
// both reports ranked, and each later rank given its partner. Runs in about
// linear time. Names are hashed under `key` (see name_index.h); the table is
// the same whatever the key.
StandingsTable buildStandings(const LaterReport& newReport, const EarlierReport& oldReport,
                              const HashKey& key);

// A walk over the lines of a table: where it stands, and nothing more. The
// table must outlive it; a copy walks on independently.
struct StandingsCursor {
  const StandingsTable* table = nullptr;
  std::size_t newRank = 0;         // the next later rank to look at
  std::size_t oldRank = 0;         // the next earlier rank to look at
  std::int32_t departedPlace = 0;  // the place of the last departed line
  bool prefetch = false;           // whether to ask for lines ahead
};

// A cursor at the first line of `table`.
StandingsCursor startOfTable(const StandingsTable& table);

// The next line of the table, or nothing after the last.
std::optional<PlayerComparison> nextComparison(StandingsCursor& cursor);

}  // namespace rating

#endif  // RATING_STANDINGS_COMPARISON_H_
