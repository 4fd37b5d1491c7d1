#include "standings/comparison.h"

#include <cmath>
#include <limits>
#include <numeric>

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

using PairValues = StandingsCursor::PairValues;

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

PlayerComparison continuing(const PlayerRecord& now, std::size_t newIndex,
                            const PlayerRecord& before, const PairValues& values,
                            std::size_t oldIndex) {
  PlayerComparison c;
  c.name = now.name;
  c.newPlace = placeOf(newIndex);
  c.oldPlace = placeOf(oldIndex);
  c.newRecord = &now;
  c.oldRecord = &before;
  c.column5Change = values.column5Change;
  c.column6Change = values.column6Change;
  c.weightedChange = values.weightedChange;
  c.column7Change = values.column7Change;
  c.newColumnSum = values.newColumnSum;
  c.oldColumnSum = values.oldColumnSum;
  c.absColumnSumChange = values.absColumnSumChange;
  return c;
}

PlayerComparison departed(const PlayerRecord& before, std::size_t oldIndex, std::int32_t place) {
  PlayerComparison c;
  c.departed = true;
  c.name = before.name;
  c.newPlace = place;
  c.oldPlace = placeOf(oldIndex);
  c.oldRecord = &before;
  c.column5Change = change(0.0f, before.column5);
  c.column6Change = change(0.0f, before.column6);
  c.weightedChange = change(0.0f, before.weighted);
  c.column7Change = saturatingDifference(0, before.column7);
  return c;
}

}  // namespace

float columnSum(const PlayerRecord& record) { return toFloat(sumOfColumns1To4(record)); }

NamePairing pairByName(const std::vector<PlayerRecord>& newPlayers,
                       const std::vector<PlayerRecord>& oldPlayers) {
  NamePairing pairing;
  pairing.namesake =
      findAllFirstNamed(buildNameIndex(oldPlayers, &pairing.firstOfName), newPlayers);
  return pairing;
}

StandingsCursor compareStandings(const TurnReport& newReport, const TurnReport& oldReport,
                                 const NamePairing& pairing,
                                 const std::vector<std::uint32_t>& newFrom,
                                 const std::vector<std::uint32_t>& oldFrom) {
  StandingsCursor cursor;
  cursor.newReport = &newReport;
  cursor.oldReport = &oldReport;
  cursor.departedPlace = newReport.playerCount;
  const std::vector<PlayerRecord>& oldPlayers = oldReport.players;
  std::size_t newCount = newReport.players.size();
  std::size_t oldCount = oldPlayers.size();

  // The pairing names, for each later record, the first earlier record of
  // its name before ranking; the table wants the first after it. So each
  // group of earlier records with one name gets the best place among its
  // members, and whether any later record bears the name.
  constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::max();
  std::vector<std::int32_t> bestPlace(oldCount, kNone);  // by first of name
  for (std::size_t q = 0; q < oldCount; ++q) {
    std::int32_t& best = bestPlace[static_cast<std::size_t>(pairing.firstOfName[oldFrom[q]])];
    if (best == kNone) best = static_cast<std::int32_t>(q);  // places come in rising order
  }
  std::vector<bool> named(oldCount, false);  // by first of name
  for (std::int32_t namesake : pairing.namesake) {
    if (namesake >= 0) named[static_cast<std::size_t>(namesake)] = true;
  }
  cursor.match.resize(newCount);
  for (std::size_t p = 0; p < newCount; ++p) {
    std::int32_t namesake = pairing.namesake[newFrom[p]];
    cursor.match[p] = namesake < 0 ? -1 : bestPlace[static_cast<std::size_t>(namesake)];
  }
  cursor.departed.resize(oldCount);
  for (std::size_t q = 0; q < oldCount; ++q) {
    cursor.departed[q] = !named[static_cast<std::size_t>(pairing.firstOfName[oldFrom[q]])];
  }

  constexpr std::size_t kAhead = 16;
  const std::vector<PlayerRecord>& newPlayers = newReport.players;
  cursor.pairValues.resize(newCount);
  for (std::size_t i = 0; i < newCount; ++i) {
    if (i + kAhead < newCount && cursor.match[i + kAhead] >= 0) {
      const char* ahead = reinterpret_cast<const char*>(
          &oldPlayers[static_cast<std::size_t>(cursor.match[i + kAhead])]);
      RATING_PREFETCH(ahead);
      RATING_PREFETCH(ahead + sizeof(PlayerRecord) - 1);  // a record may span two lines
    }
    if (cursor.match[i] >= 0) {
      cursor.pairValues[i] =
          pairValues(newPlayers[i], oldPlayers[static_cast<std::size_t>(cursor.match[i])]);
    }
  }
  return cursor;
}

StandingsCursor compareStandings(const TurnReport& newReport, const TurnReport& oldReport) {
  // Lists that are not ranked again: each record stays where it is.
  std::vector<std::uint32_t> newFrom(newReport.players.size());
  std::vector<std::uint32_t> oldFrom(oldReport.players.size());
  std::iota(newFrom.begin(), newFrom.end(), 0u);
  std::iota(oldFrom.begin(), oldFrom.end(), 0u);
  return compareStandings(newReport, oldReport, pairByName(newReport.players, oldReport.players),
                          newFrom, oldFrom);
}

std::optional<PlayerComparison> nextComparison(StandingsCursor& cursor) {
  const std::vector<PlayerRecord>& newPlayers = cursor.newReport->players;
  const std::vector<PlayerRecord>& oldPlayers = cursor.oldReport->players;
  while (cursor.newPosition < newPlayers.size()) {
    std::size_t i = cursor.newPosition++;
    if (cursor.match[i] >= 0) {
      std::size_t j = static_cast<std::size_t>(cursor.match[i]);
      return continuing(newPlayers[i], i, oldPlayers[j], cursor.pairValues[i], j);
    }
  }
  while (cursor.oldPosition < oldPlayers.size()) {
    std::size_t j = cursor.oldPosition++;
    if (cursor.departed[j]) {
      if (cursor.departedPlace < std::numeric_limits<std::int32_t>::max()) ++cursor.departedPlace;
      return departed(oldPlayers[j], j, cursor.departedPlace);
    }
  }
  return std::nullopt;
}

}  // namespace rating
