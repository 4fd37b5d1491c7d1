#include "report/report_reader.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "report/numbers.h"

namespace rating {
namespace {

constexpr std::string_view kMarker = "Trevix VANT";
constexpr std::string_view kTurn = "Turn ";
constexpr std::string_view kPlayers = "Players:";
constexpr std::string_view kStatusHeading = "Status of Players";

// Rows are claimed by a number in the file; where the system gives no size
// for the file, at most this many are set aside before they have been seen.
constexpr std::uint64_t kInitialRowReserve = 4096;

// The fewest bytes of a row that has all its values: a name's byte, seven
// blanks and digits, a line end.
constexpr std::uint64_t kShortestFullRow = 16;

LaterRecord laterRecordOf(const PlayerRecord& record) {
  return {record.column1, record.column2, record.column3, record.column4,
          record.column5, record.column6, record.column7};
}

EarlierRecord earlierRecordOf(const PlayerRecord& record) {
  return {record.column5, record.column6, columnSum(record), record.column7};
}

ReportStatus readNext(ReportReader& reader) {
  if (readLine(*reader.lines, *reader.line)) return ReportStatus::ok;
  return reader.lines->failed ? ReportStatus::readError : ReportStatus::notReport;
}

// The text from `offset` on, or nothing when the line is shorter.
std::string_view from(std::string_view text, std::size_t offset) {
  return offset < text.size() ? text.substr(offset) : std::string_view();
}

}  // namespace

template <typename Report>
ReportStatus readGameId(ReportReader& reader, Report& report) {
  if (ReportStatus s = readNext(reader); s != ReportStatus::ok) return s;
  std::string_view text = reader.line->text();
  std::size_t marker = text.find(kMarker);
  if (marker == std::string_view::npos) return ReportStatus::notReport;
  // The byte right after the marker is passed over, whatever it is.
  std::string_view rest = from(text, marker + kMarker.size() + 1);
  std::size_t space = rest.find(' ');
  report.gameId.assign(rest.substr(0, space));
  reader.restOfFirstLine.assign(space == std::string_view::npos ? std::string_view()
                                                                : rest.substr(space + 1));
  return ReportStatus::ok;
}

template <typename Report>
ReportStatus readTurn(ReportReader& reader, Report& report) {
  std::string_view rest = reader.restOfFirstLine;
  std::size_t turn = rest.find(kTurn);
  if (turn == std::string_view::npos) return ReportStatus::notReport;
  report.turn = readInteger(from(rest, turn + kTurn.size()));
  return ReportStatus::ok;
}

template <typename Report>
ReportStatus readPlayerCount(ReportReader& reader, Report& report) {
  for (int skipped = 0; skipped < 2; ++skipped) {
    if (ReportStatus s = readNext(reader); s != ReportStatus::ok) return s;
  }
  do {
    if (ReportStatus s = readNext(reader); s != ReportStatus::ok) return s;
  } while (reader.line->length == 0);
  std::string_view text = reader.line->text();
  std::size_t players = text.find(kPlayers);
  if (players == std::string_view::npos) return ReportStatus::notReport;
  // The byte after the colon is passed over unread.
  report.playerCount = readInteger(from(text, players + kPlayers.size() + 1));
  if (report.playerCount < 0) return ReportStatus::notReport;
  return ReportStatus::ok;
}

ReportStatus skipToStatusTable(ReportReader& reader) {
  if (!readLineHolding(*reader.lines, *reader.line, kStatusHeading))
    return reader.lines->failed ? ReportStatus::readError : ReportStatus::notReport;
  for (int skipped = 0; skipped < 2; ++skipped) {
    if (ReportStatus s = readNext(reader); s != ReportStatus::ok) return s;
  }
  return ReportStatus::ok;
}

void keepPlayer(LaterReport& report, const PlayerRecord& record) {
  keepName(report.names, record.name);
  report.ratings.push_back(record.rating);
  report.players.push_back(laterRecordOf(record));
}

void keepPlayer(EarlierReport& report, const PlayerRecord& record) {
  keepName(report.names, record.name);
  report.ratings.push_back(record.rating);
  report.players.push_back(earlierRecordOf(record));
}

namespace {

// The room set aside for a report's rows before they are read, so that its
// lists are sized once and their pages touched once: the claimed count, but
// no more rows than the bytes left in the file hold at kShortestFullRow
// each, and no more name bytes than those bytes less the rest of the rows.
// A report that holds more than that foretells (shorter rows, a file that
// grew) grows its lists as it reads. With the lists grown from 4,096 rows
// instead, players-1m takes 68,441 minor page faults against 45,801, and
// 0.14 s of system time against 0.11 (medians of 5 alternate runs under
// /usr/bin/time; `BENCH_BEFORE=... BENCH_ONLY=players-1m make bench` for
// the processor time).
struct RowRoom {
  std::size_t rows = 0;
  std::size_t nameBytes = 0;
};

RowRoom foretellRows(const ReportReader& reader, std::int32_t count) {
  std::uint64_t claimed = count > 0 ? static_cast<std::uint64_t>(count) : 0;
  std::optional<std::uint64_t> left = bytesLeft(*reader.lines);
  if (!left) return {static_cast<std::size_t>(std::min(claimed, kInitialRowReserve)), 0};
  std::uint64_t rows = std::min(claimed, *left / kShortestFullRow);
  std::uint64_t names = std::min(*left - rows * (kShortestFullRow - 1), rows * kMaxLineLength);
  return {static_cast<std::size_t>(rows), static_cast<std::size_t>(names)};
}

// The rows of either kind of report, in one loop: the row parser and the
// name store are then called from one place each and built into it. Read
// once per kind of report instead, players-1k took 5,747,438 instructions
// against 5,659,425 (`BENCH_ONLY=players-1k make bench`).
ReportStatus readRows(ReportReader& reader, std::int32_t count, NameList& names,
                      std::vector<float>& ratings, std::vector<LaterRecord>* later,
                      std::vector<EarlierRecord>* earlier) {
  RowRoom room = foretellRows(reader, count);
  ratings.reserve(room.rows);
  names.ends.reserve(room.rows);
  names.bytes.reserve(room.nameBytes);
  if (later) later->reserve(room.rows);
  if (earlier) earlier->reserve(room.rows);
  for (std::int32_t row = 0; row < count; ++row) {
    if (ReportStatus s = readNext(reader); s != ReportStatus::ok) return s;
    PlayerRecord record = parsePlayerRow(reader.line->text());
    computeDerivedValues(record);
    keepName(names, record.name);
    ratings.push_back(record.rating);
    if (later) later->push_back(laterRecordOf(record));
    if (earlier) earlier->push_back(earlierRecordOf(record));
  }
  return ReportStatus::ok;
}

}  // namespace

ReportStatus readPlayerRows(ReportReader& reader, LaterReport& report) {
  return readRows(reader, report.playerCount, report.names, report.ratings, &report.players,
                  nullptr);
}

ReportStatus readPlayerRows(ReportReader& reader, EarlierReport& report) {
  return readRows(reader, report.playerCount, report.names, report.ratings, nullptr,
                  &report.players);
}

// The two kinds of report that the operations are defined for.
template ReportStatus readGameId(ReportReader&, LaterReport&);
template ReportStatus readGameId(ReportReader&, EarlierReport&);
template ReportStatus readTurn(ReportReader&, LaterReport&);
template ReportStatus readTurn(ReportReader&, EarlierReport&);
template ReportStatus readPlayerCount(ReportReader&, LaterReport&);
template ReportStatus readPlayerCount(ReportReader&, EarlierReport&);

}  // namespace rating
