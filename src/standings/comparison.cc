#include "standings/comparison.h"

#include <cmath>
#include <limits>

#include "io/port.h"
#include "report/numbers.h"
#include "standings/name_index.h"

namespace rating {
namespace {

// Places count from 1 and never exceed the 32-bit player count, but a table
// with departures can reach past it; saturate rather than wrap.
std::int32_t placeOf(std::size_t index) {
  return index >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())
             ? std::numeric_limits<std::int32_t>::max()
             : static_cast<std::int32_t>(index + 1);
}

std::int32_t change(float now, float before) {
  return truncateToInt32(extendedFromFloat(now) - extendedFromFloat(before));
}

PairValues pairValues(const PlayerRecord& now, const PlayerRecord& before) {
  PairValues v;
  v.column5Change = change(now.column5, before.column5);
  v.column6Change = change(now.column6, before.column6);
  v.weightedChange = change(now.weighted, before.weighted);
  v.column7Change = saturatingDifference(now.column7, before.column7);
  v.newColumnSum = columnSum(now);
  v.oldColumnSum = columnSum(before);
  v.absColumnSumChange =
      toDouble(absolute(extendedFromFloat(v.newColumnSum) - extendedFromFloat(v.oldColumnSum)));
  return v;
}

PlayerComparison continuing(const PlayerRecord& now, std::size_t newRank,
                            const PlayerRecord& before, std::size_t oldRank,
                            const PairValues& values) {
  return {.departed = false,
          .name = now.name,
          .newPlace = placeOf(newRank),
          .oldPlace = placeOf(oldRank),
          .newRecord = &now,
          .oldRecord = &before,
          .values = values};
}

PlayerComparison departed(const PlayerRecord& before, std::size_t oldRank, std::int32_t place) {
  PlayerComparison c;
  c.departed = true;
  c.name = before.name;
  c.newPlace = place;
  c.oldPlace = placeOf(oldRank);
  c.oldRecord = &before;
  c.values.column5Change = change(0.0f, before.column5);
  c.values.column6Change = change(0.0f, before.column6);
  c.values.weightedChange = change(0.0f, before.weighted);
  c.values.column7Change = saturatingDifference(0, before.column7);
  return c;
}

}  // namespace

float columnSum(const PlayerRecord& record) { return toFloat(sumOfColumns1To4(record)); }

NamePairing pairByName(const std::vector<PlayerRecord>& newPlayers,
                       const std::vector<PlayerRecord>& oldPlayers, const NameKey& key) {
  NamePairing pairing;
  NameIndex index = buildNameIndex(oldPlayers, key, &pairing.firstRowOfName);
  pairing.namesakeRow = findAllFirstNamed(index, newPlayers);
  return pairing;
}

StandingsTable compareStandings(const TurnReport& newReport, const TurnReport& oldReport,
                                const NamePairing& pairing,
                                const std::vector<std::uint32_t>& newRowAtRank,
                                const std::vector<std::uint32_t>& oldRowAtRank) {
  StandingsTable table;
  table.newReport = &newReport;
  table.oldReport = &oldReport;
  const std::vector<PlayerRecord>& oldPlayers = oldReport.players;
  std::size_t newCount = newReport.players.size();
  std::size_t oldCount = oldPlayers.size();

  // The earlier records of one name form a group, known by the row of its
  // first member. The pairing names a group for each later row; the table
  // wants the group's best rank, the column7 change width the rank of its
  // first row. Both are found in one pass over the earlier ranks.
  constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::max();
  struct Group {
    std::int32_t bestRank = kNone;
    std::int32_t firstRowRank = kNone;
  };
  std::vector<Group> groups(oldCount);  // by the row of the group's first member
  for (std::size_t q = 0; q < oldCount; ++q) {
    std::uint32_t row = oldRowAtRank[q];
    std::int32_t first = pairing.firstRowOfName[row];
    Group& group = groups[static_cast<std::size_t>(first)];
    if (group.bestRank == kNone) group.bestRank = static_cast<std::int32_t>(q);  // ranks rise
    if (static_cast<std::int32_t>(row) == first) group.firstRowRank = static_cast<std::int32_t>(q);
  }
  table.partnerRank.resize(newCount);
  table.rowNamesakeRank.resize(newCount);
  for (std::size_t p = 0; p < newCount; ++p) {
    std::int32_t namesake = pairing.namesakeRow[newRowAtRank[p]];
    if (namesake < 0) {
      table.partnerRank[p] = table.rowNamesakeRank[p] = -1;
    } else {
      const Group& group = groups[static_cast<std::size_t>(namesake)];
      table.partnerRank[p] = group.bestRank;
      table.rowNamesakeRank[p] = group.firstRowRank;
    }
  }
  // An earlier record departs when no later row names its group.
  std::vector<bool> named(oldCount, false);  // by the row of the group's first member
  for (std::int32_t namesake : pairing.namesakeRow) {
    if (namesake >= 0) named[static_cast<std::size_t>(namesake)] = true;
  }
  table.departed.resize(oldCount);
  for (std::size_t q = 0; q < oldCount; ++q) {
    table.departed[q] = !named[static_cast<std::size_t>(pairing.firstRowOfName[oldRowAtRank[q]])];
  }

  constexpr std::size_t kAhead = 16;
  const std::vector<PlayerRecord>& newPlayers = newReport.players;
  const std::vector<std::int32_t>& partner = table.partnerRank;
  table.pairValues.resize(newCount);
  for (std::size_t i = 0; i < newCount; ++i) {
    if (i + kAhead < newCount && partner[i + kAhead] >= 0) {
      const char* ahead =
          reinterpret_cast<const char*>(&oldPlayers[static_cast<std::size_t>(partner[i + kAhead])]);
      RATING_PREFETCH(ahead);
      RATING_PREFETCH(ahead + sizeof(PlayerRecord) - 1);  // a record may span two lines
    }
    if (partner[i] >= 0) {
      table.pairValues[i] =
          pairValues(newPlayers[i], oldPlayers[static_cast<std::size_t>(partner[i])]);
    }
  }
  return table;
}

StandingsCursor startOfTable(const StandingsTable& table) {
  return {&table, 0, 0, table.newReport->playerCount};
}

std::optional<PlayerComparison> nextComparison(StandingsCursor& cursor) {
  const StandingsTable& table = *cursor.table;
  const std::vector<PlayerRecord>& newPlayers = table.newReport->players;
  const std::vector<PlayerRecord>& oldPlayers = table.oldReport->players;
  while (cursor.newRank < newPlayers.size()) {
    std::size_t p = cursor.newRank++;
    if (table.partnerRank[p] >= 0) {
      std::size_t q = static_cast<std::size_t>(table.partnerRank[p]);
      return continuing(newPlayers[p], p, oldPlayers[q], q, table.pairValues[p]);
    }
  }
  while (cursor.oldRank < oldPlayers.size()) {
    std::size_t q = cursor.oldRank++;
    if (table.departed[q]) {
      if (cursor.departedPlace < std::numeric_limits<std::int32_t>::max()) ++cursor.departedPlace;
      return departed(oldPlayers[q], q, cursor.departedPlace);
    }
  }
  return std::nullopt;
}

}  // namespace rating
