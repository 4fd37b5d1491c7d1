#include "standings/comparison.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "extended/extended.h"
#include "port/hints.h"
#include "report/numbers.h"
#include "standings/name_index.h"
#include "standings/ranking.h"

namespace rating {
namespace {

constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::max();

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

// Who bears whose name, by row.
struct NamePairing {
  // By later row: the earlier row of the first record of its name, or -1.
  std::vector<std::int32_t> namesakeRow;
  // By earlier row: the earlier row of the first record of its name (its own
  // for the first). The records of one name form a group, known by this row.
  std::vector<std::int32_t> firstRowOfName;
};

NamePairing pairByName(const NameList& newNames, const NameList& oldNames, const HashKey& key) {
  NamePairing pairing;
  NameIndex index = buildNameIndex(oldNames, key, &pairing.firstRowOfName);
  pairing.namesakeRow = findAllFirstNamed(index, newNames);
  return pairing;
}

// The best-ranked record of a name in the earlier report.
struct BestOfName {
  std::int32_t rank = kNone;
  std::uint32_t row = 0;
};

// By group (the row of its first member): its best-ranked member, found in
// one pass over the earlier ranks.
std::vector<BestOfName> bestOfEachName(const NamePairing& pairing,
                                       const std::vector<std::uint32_t>& oldRowAtRank) {
  std::vector<BestOfName> best(oldRowAtRank.size());
  for (std::size_t q = 0; q < oldRowAtRank.size(); ++q) {
    std::uint32_t row = oldRowAtRank[q];
    BestOfName& group = best[static_cast<std::size_t>(pairing.firstRowOfName[row])];
    if (group.rank == kNone) group = {static_cast<std::int32_t>(q), row};  // ranks rise
  }
  return best;
}

void include(PlaceRange& range, std::int32_t place) {
  range.low = std::min(range.low, place);
  range.high = std::max(range.high, place);
}

// By later rank: the best-ranked earlier record of its name, if any. The
// places of the continuing lines.
void findPartners(StandingsTable& table, const NamePairing& pairing,
                  const std::vector<BestOfName>& best) {
  std::size_t count = table.newRowAtRank.size();
  table.partnerRank.resize(count);
  table.partnerRow.resize(count);
  for (std::size_t p = 0; p < count; ++p) {
    std::uint32_t row = table.newRowAtRank[p];
    std::int32_t namesake = pairing.namesakeRow[row];
    if (namesake < 0) {
      table.partnerRank[p] = -1;
    } else {
      const BestOfName& partner = best[static_cast<std::size_t>(namesake)];
      table.partnerRank[p] = partner.rank;
      table.partnerRow[p] = partner.row;
      include(table.newPlaces, placeOf(p));
      include(table.oldPlaces, placeOf(static_cast<std::size_t>(partner.rank)));
    }
  }
}

// The partners by later row, from those by rank. Taken apart from
// findPartners, once the best of each name is gone: kept in the same pass,
// players-1m peaks at 117,756 kB against 116,404 before they were kept by
// row; taken after, it peaks where the names are paired, as before.
void keepPartnersByRow(StandingsTable& table) {
  table.partnerRowOfRow.assign(table.newRowAtRank.size(), -1);
  for (std::size_t p = 0; p < table.newRowAtRank.size(); ++p) {
    if (table.partnerRank[p] >= 0)
      table.partnerRowOfRow[table.newRowAtRank[p]] = static_cast<std::int32_t>(table.partnerRow[p]);
  }
}

// By earlier rank and by earlier row: whether no later row names its group.
// The places of the departed lines.
void findDepartures(StandingsTable& table, const NamePairing& pairing) {
  std::size_t count = table.oldRowAtRank.size();
  std::vector<bool> named(count, false);  // by group
  for (std::int32_t namesake : pairing.namesakeRow) {
    if (namesake >= 0) named[static_cast<std::size_t>(namesake)] = true;
  }
  table.departed.assign(count, false);
  table.departedRow.assign(count, false);
  std::int64_t place = table.newReport->playerCount;  // as nextComparison counts them
  constexpr std::int64_t kLast = std::numeric_limits<std::int32_t>::max();
  for (std::size_t q = 0; q < count; ++q) {
    std::uint32_t row = table.oldRowAtRank[q];
    if (named[static_cast<std::size_t>(pairing.firstRowOfName[row])]) continue;
    table.departed[q] = true;
    table.departedRow[row] = true;
    place = std::min(place + 1, kLast);
    include(table.newPlaces, static_cast<std::int32_t>(place));
    include(table.oldPlaces, placeOf(q));
  }
}

PlayerComparison continuing(const StandingsTable& table, std::size_t newRank) {
  std::size_t newRow = table.newRowAtRank[newRank];
  PlayerComparison c;
  c.name = nameAt(table.newReport->names, newRow);
  c.newPlace = placeOf(newRank);
  c.oldPlace = placeOf(static_cast<std::size_t>(table.partnerRank[newRank]));
  c.newRecord = &table.newReport->players[newRow];
  c.oldRecord = &table.oldReport->players[table.partnerRow[newRank]];
  return c;
}

PlayerComparison departed(const StandingsTable& table, std::size_t oldRank, std::int32_t place) {
  std::size_t oldRow = table.oldRowAtRank[oldRank];
  PlayerComparison c;
  c.departed = true;
  c.name = nameAt(table.oldReport->names, oldRow);
  c.newPlace = place;
  c.oldPlace = placeOf(oldRank);
  c.oldRecord = &table.oldReport->players[oldRow];
  return c;
}

// The lines are visited in rank order, and their records and names lie in
// row order all over memory. What the line kPrefetchAhead places on reads is asked
// for now: first the index entries that lead to its records and name, and
// half-way there the records and the name themselves, whose places those
// entries give. On players-1m the run takes 1.31 s of processor time with
// these requests against 2.00 s without (ratio 0.67, the median of 5
// alternate runs of `BENCH_ONLY=players-1m BENCH_BEFORE=<a build without
// them>/rating make bench`, measured when the widths walked the table as
// well; the output's walk is now the only one through here). The requests
// stand in the loops of nextComparison itself: GCC takes a function that
// only asks for memory to have no effect, and drops the call. A table of
// fewer lines than kPrefetchFrom is walked without asking: asking anyway,
// players-1k takes 5,796,473 instructions against 5,643,615 (2.7% more;
// `BENCH_ONLY=players-1k make bench`).
using port::kPrefetchAhead;
using port::kPrefetchFrom;

// The first and the last byte of `object`, which may span two cache lines.
#define RATING_PREFETCH_OBJECT(object)                            \
  do {                                                            \
    const char* first = reinterpret_cast<const char*>(&(object)); \
    RATING_PREFETCH(first);                                       \
    RATING_PREFETCH(first + sizeof(object) - 1);                  \
  } while (false)

}  // namespace

std::int32_t column5Change(const PlayerComparison& line) {
  return change(line.newRecord ? line.newRecord->column5 : 0.0f, line.oldRecord->column5);
}

std::int32_t column6Change(const PlayerComparison& line) {
  return change(line.newRecord ? line.newRecord->column6 : 0.0f, line.oldRecord->column6);
}

std::int32_t weightedChange(const PlayerComparison& line) {
  const EarlierRecord& before = *line.oldRecord;
  return change(line.newRecord ? newWeighted(line) : 0.0f,
                weightedOf(before.column5, before.column6));
}

std::int32_t column7Change(const PlayerComparison& line) {
  return saturatingDifference(line.newRecord ? line.newRecord->column7 : 0,
                              line.oldRecord->column7);
}

float newWeighted(const PlayerComparison& line) {
  return weightedOf(line.newRecord->column5, line.newRecord->column6);
}

float newColumnSum(const PlayerComparison& line) { return columnSum(*line.newRecord); }

double absColumnSumChange(const PlayerComparison& line) {
  Extended now = extendedFromFloat(newColumnSum(line));
  return toDouble(absolute(now - extendedFromFloat(line.oldRecord->columnSum)));
}

StandingsTable buildStandings(const LaterReport& newReport, const EarlierReport& oldReport,
                              const HashKey& key) {
  StandingsTable table;
  table.newReport = &newReport;
  table.oldReport = &oldReport;
  NamePairing pairing = pairByName(newReport.names, oldReport.names, key);
  table.newRowAtRank = rankPlayers(newReport.ratings);
  table.oldRowAtRank = rankPlayers(oldReport.ratings);
  findPartners(table, pairing, bestOfEachName(pairing, table.oldRowAtRank));
  findDepartures(table, pairing);
  keepPartnersByRow(table);
  table.namesakeRow = std::move(pairing.namesakeRow);
  return table;
}

StandingsCursor startOfTable(const StandingsTable& table) {
  bool large = table.partnerRank.size() + table.departed.size() >= kPrefetchFrom;
  return {&table, 0, 0, table.newReport->playerCount, large};
}

std::optional<PlayerComparison> nextComparison(StandingsCursor& cursor) {
  const StandingsTable& table = *cursor.table;
  const LaterReport& newReport = *table.newReport;
  const EarlierReport& oldReport = *table.oldReport;
  while (cursor.newRank < table.partnerRank.size()) {
    std::size_t p = cursor.newRank++;
    if (cursor.prefetch && p + kPrefetchAhead < table.partnerRank.size()) {
      std::uint32_t row = table.newRowAtRank[p + kPrefetchAhead];
      RATING_PREFETCH_OBJECT(newReport.players[row]);
      RATING_PREFETCH(&newReport.names.ends[row]);
      if (table.partnerRank[p + kPrefetchAhead] >= 0)
        RATING_PREFETCH_OBJECT(oldReport.players[table.partnerRow[p + kPrefetchAhead]]);
    }
    if (cursor.prefetch && p + kPrefetchAhead / 2 < table.partnerRank.size())
      RATING_PREFETCH(nameAt(newReport.names, table.newRowAtRank[p + kPrefetchAhead / 2]).data());
    if (table.partnerRank[p] >= 0) return continuing(table, p);
  }
  while (cursor.oldRank < table.departed.size()) {
    std::size_t q = cursor.oldRank++;
    if (cursor.prefetch && q + kPrefetchAhead < table.departed.size() &&
        table.departed[q + kPrefetchAhead]) {
      std::uint32_t row = table.oldRowAtRank[q + kPrefetchAhead];
      RATING_PREFETCH_OBJECT(oldReport.players[row]);
      RATING_PREFETCH(&oldReport.names.ends[row]);
    }
    if (cursor.prefetch && q + kPrefetchAhead / 2 < table.departed.size() &&
        table.departed[q + kPrefetchAhead / 2])
      RATING_PREFETCH(nameAt(oldReport.names, table.oldRowAtRank[q + kPrefetchAhead / 2]).data());
    if (table.departed[q]) {
      if (cursor.departedPlace < std::numeric_limits<std::int32_t>::max()) ++cursor.departedPlace;
      return departed(table, q, cursor.departedPlace);
    }
  }
  return std::nullopt;
}

}  // namespace rating
