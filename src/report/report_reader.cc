#include "report/report_reader.h"

#include <string_view>

#include "report/numbers.h"

namespace rating {
namespace {

constexpr std::string_view kMarker = "Trevix VANT";
constexpr std::string_view kTurn = "Turn ";
constexpr std::string_view kPlayers = "Players:";
constexpr std::string_view kStatusHeading = "Status of Players";

// Rows are claimed by a number in the file; at most this many are set aside
// before they have been seen.
constexpr std::int32_t kInitialRowReserve = 4096;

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

// The rows of either kind of report, in one loop: the row parser and the
// name store are then called from one place each and built into it. Read
// once per kind of report instead, players-1k took 5,747,438 instructions
// against 5,659,425 (`BENCH_ONLY=players-1k make bench`).
ReportStatus readRows(ReportReader& reader, std::int32_t count, NameList& names,
                      std::vector<float>& ratings, std::vector<LaterRecord>* later,
                      std::vector<EarlierRecord>* earlier) {
  std::size_t reserve =
      static_cast<std::size_t>(count < kInitialRowReserve ? count : kInitialRowReserve);
  ratings.reserve(reserve);
  if (later) later->reserve(reserve);
  if (earlier) earlier->reserve(reserve);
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
