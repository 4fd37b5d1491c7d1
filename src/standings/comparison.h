// Pairing the players of two ranked reports by name, and the values of each
// line of the rating table.
//
// The table has one line per continuing player, in the later report's ranked
// order, paired with the first record of the same name in the earlier
// report's ranked order; then one line per departed player (an earlier record
// whose name no later record bears) in the earlier report's ranked order.
// A later player without a namesake gets no line. Departed players take the
// places after the later report's player count, one by one.
#ifndef RATING_STANDINGS_COMPARISON_H_
#define RATING_STANDINGS_COMPARISON_H_

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "report/player_rows.h"
#include "report/report_reader.h"

namespace rating {

struct PlayerComparison {
  bool departed = false;
  std::string_view name;
  std::int32_t newPlace = 0;
  std::int32_t oldPlace = 0;
  const PlayerRecord* newRecord = nullptr;  // null on a departed line
  const PlayerRecord* oldRecord = nullptr;
  // Changes since the earlier turn, truncated toward zero and saturated at
  // the 32-bit limits; a departed player's are its earlier values negated.
  std::int32_t column5Change = 0;
  std::int32_t column6Change = 0;
  std::int32_t weightedChange = 0;
  std::int32_t column7Change = 0;
  // Continuing lines only.
  float newColumnSum = 0;
  float oldColumnSum = 0;
  double absColumnSumChange = 0;
};

// Walks the table lines of two ranked reports. Both reports must stay as they
// are while the cursor is used. A copy walks on independently.
struct StandingsCursor {
  const TurnReport* newReport = nullptr;
  const TurnReport* oldReport = nullptr;
  // For each later record, the index of its earlier namesake, or -1.
  std::vector<std::int32_t> match;
  // For each later record with a namesake, the values of its table line
  // that depend on both records, worked out once: the earlier records lie
  // all over memory, and the table is walked twice.
  struct PairValues {
    std::int32_t column5Change = 0, column6Change = 0, weightedChange = 0, column7Change = 0;
    float newColumnSum = 0, oldColumnSum = 0;
    double absColumnSumChange = 0;
  };
  std::vector<PairValues> pairValues;
  // For each earlier record, whether no later record bears its name.
  std::vector<bool> departed;
  std::size_t newPosition = 0;
  std::size_t oldPosition = 0;
  std::int32_t departedPlace = 0;
};

// Who bears whose name, found once with one index over the earlier list, in
// the order the two lists have when it is made.
struct NamePairing {
  // For each later record, the first earlier record of its name, or -1.
  std::vector<std::int32_t> namesake;
  // For each earlier record, the first earlier record of its name.
  std::vector<std::int32_t> firstOfName;
};

// Pairs the two lists by name in about linear time.
NamePairing pairByName(const std::vector<PlayerRecord>& newPlayers,
                       const std::vector<PlayerRecord>& oldPlayers);

// Starts at the first line of the table of two ranked reports. `pairing` was
// made before they were ranked, and `newFrom` and `oldFrom` are what
// rankPlayers returned for each: for each place, the record's index before.
// Runs in linear time.
StandingsCursor compareStandings(const TurnReport& newReport, const TurnReport& oldReport,
                                 const NamePairing& pairing,
                                 const std::vector<std::uint32_t>& newFrom,
                                 const std::vector<std::uint32_t>& oldFrom);

// The same for two reports whose lists are already ranked, pairing them as
// they stand.
StandingsCursor compareStandings(const TurnReport& newReport, const TurnReport& oldReport);

// The next line of the table, or nothing after the last.
std::optional<PlayerComparison> nextComparison(StandingsCursor& cursor);

// column1 + column2 + column3 + column4, added in that order at extended
// precision and rounded once to float.
float columnSum(const PlayerRecord& record);

}  // namespace rating

#endif  // RATING_STANDINGS_COMPARISON_H_
