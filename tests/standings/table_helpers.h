// Building reports and tables of standings in tests.
#ifndef RATING_TESTS_STANDINGS_TABLE_HELPERS_H_
#define RATING_TESTS_STANDINGS_TABLE_HELPERS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "report/player_rows.h"
#include "standings/comparison.h"

namespace rating::test {

// A report (LaterReport or EarlierReport) whose rows are `records`, as given
// (their derived values are not worked out again), claiming `playerCount`
// players, or as many as it has rows when that is negative.
template <typename Report>
Report reportOfRecords(const std::vector<PlayerRecord>& records, std::int32_t playerCount = -1) {
  Report report;
  report.playerCount = playerCount < 0 ? static_cast<std::int32_t>(records.size()) : playerCount;
  for (const PlayerRecord& record : records) keepPlayer(report, record);
  return report;
}

// A report whose rows are read from `rows`, with derived values.
template <typename Report>
Report reportOfRows(const std::vector<std::string>& rows) {
  std::vector<PlayerRecord> records;
  for (const std::string& row : rows) {
    records.push_back(parsePlayerRow(row));
    computeDerivedValues(records.back());
  }
  return reportOfRecords<Report>(records);
}

inline std::vector<PlayerComparison> allLines(const StandingsTable& table) {
  std::vector<PlayerComparison> lines;
  StandingsCursor cursor = startOfTable(table);
  while (std::optional<PlayerComparison> line = nextComparison(cursor)) lines.push_back(*line);
  return lines;
}

}  // namespace rating::test

#endif  // RATING_TESTS_STANDINGS_TABLE_HELPERS_H_
