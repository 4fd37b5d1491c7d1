// Reads arbitrary bytes as a turn report, header and rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "report/report_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rating;
  LineReader lines;
  openMemoryLineReader(std::string_view(reinterpret_cast<const char*>(data), size), lines);
  LineBuffer line;
  ReportReader reader{&lines, &line, {}};
  LaterReport report;
  // These are the steps readLaterReport in run.cc takes, in the same order. Each runs only when
  // every step before it returned ok.
  ReportStatus s = readGameId(reader, report);
  if (s == ReportStatus::ok) s = readTurn(reader, report);
  if (s == ReportStatus::ok) s = readPlayerCount(reader, report);
  if (s == ReportStatus::ok) s = skipToStatusTable(reader);
  if (s == ReportStatus::ok) s = readPlayerRows(reader, report);
  // After a full read, the row count, the players list and the name ends must each equal the
  // player count read from the header.
  if (s == ReportStatus::ok && (report.rowCount() != static_cast<std::size_t>(report.playerCount) ||
                                report.players.size() != report.rowCount() ||
                                report.names.ends.size() != report.rowCount())) {
    std::abort();
  }
  return 0;
}
