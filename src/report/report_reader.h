// Reading a turn report: its header, the location of its player status table
// and the table's rows.
//
// The first line holds the marker "Trevix VANT", one further byte (normally a
// space), the game identifier up to the next space, and further on "Turn "
// with the turn number. Lines 2 and 3 are passed over, then any empty lines;
// the next line holds "Players:", one further byte and the player count. The
// table's heading is the first later line holding "Status of Players"; the
// two lines after it are passed over and the next playerCount lines are the
// rows. Nothing after them is read.
//
// The operations are called in the order declared, each once. A report that
// lacks a marker, or ends before its header, the heading, the two lines after
// it or all of its rows have been read, is notReport; so is a negative player
// count. A read error is readError.
#ifndef RATING_REPORT_REPORT_READER_H_
#define RATING_REPORT_REPORT_READER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "io/line_reader.h"
#include "report/player_rows.h"

namespace rating {

// A report's header and rows. Rows stay in file order: a row's index is the
// same in `names`, `ratings` and `players`, and ranking does not move them.
// Each report keeps of its rows only what the table reads of it: a later
// report LaterRecords, an earlier one EarlierRecords.
template <typename Record>
struct TurnReport {
  std::string gameId;
  std::int32_t turn = 0;
  std::int32_t playerCount = 0;
  NameList names;
  std::vector<float> ratings;
  std::vector<Record> players;

  std::size_t rowCount() const { return ratings.size(); }
};

using LaterReport = TurnReport<LaterRecord>;
using EarlierReport = TurnReport<EarlierRecord>;

// Appends `record` (its derived values set) as the next row of `report`,
// keeping what a report of its kind keeps.
void keepPlayer(LaterReport& report, const PlayerRecord& record);
void keepPlayer(EarlierReport& report, const PlayerRecord& record);

enum class ReportStatus { ok, notReport, readError };

struct ReportReader {
  LineReader* lines = nullptr;
  LineBuffer* line = nullptr;   // the run's line buffer
  std::string restOfFirstLine;  // what follows the game identifier
};

// Each of the reading operations below is there for LaterReport and for
// EarlierReport.

// Reads the first line and takes the game identifier from it.
template <typename Report>
ReportStatus readGameId(ReportReader& reader, Report& report);

// Takes the turn number after "Turn " in the rest of the first line.
template <typename Report>
ReportStatus readTurn(ReportReader& reader, Report& report);

// Reads up to the "Players:" line and takes the player count.
template <typename Report>
ReportStatus readPlayerCount(ReportReader& reader, Report& report);

// Reads up to and including the two lines after the "Status of Players" line.
ReportStatus skipToStatusTable(ReportReader& reader);

// Reads report.playerCount rows into `report`. Room is never set aside from
// the claimed count alone, so a false count cannot exhaust memory.
ReportStatus readPlayerRows(ReportReader& reader, LaterReport& report);
ReportStatus readPlayerRows(ReportReader& reader, EarlierReport& report);

}  // namespace rating

#endif  // RATING_REPORT_REPORT_READER_H_
