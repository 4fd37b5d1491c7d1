#include "app/run.h"

#include <new>
#include <stdexcept>
#include <utility>

#include "io/config.h"
#include "io/line_reader.h"
#include "output/column_widths.h"
#include "output/rating_file.h"
#include "report/report_reader.h"
#include "standings/comparison.h"
#include "standings/ranking.h"

namespace rating {
namespace {

RunOutcome reportStop(ReportStatus status, const char* fileName) {
  return {status == ReportStatus::readError ? RunStatus::cannotOpenFile : RunStatus::notReport,
          fileName};
}

RunOutcome runSequence(const FileSystem& files, const RunArguments& arguments) {
  LineBuffer line;

  // The configuration.
  ConfigResult config = loadLineTemplate(files, kConfigFileName, line);
  if (config.status == ConfigStatus::cannotOpen) return {RunStatus::cannotOpenConfig, {}};
  if (config.status == ConfigStatus::noTemplate) return {RunStatus::noTemplate, {}};

  // The later report, read whole. Each reader closes its file when its
  // block ends, on every path out.
  TurnReport newReport;
  {
    LineReader file;
    if (openLineReader(files, arguments.newReport, file) != OpenStatus::ok)
      return {RunStatus::cannotOpenFile, arguments.newReport};
    ReportReader reader{&file, &line, {}};
    ReportStatus s = readGameId(reader, newReport);
    if (s == ReportStatus::ok) s = readTurn(reader, newReport);
    if (s == ReportStatus::ok) s = readPlayerCount(reader, newReport);
    if (s == ReportStatus::ok) s = skipToStatusTable(reader);
    if (s == ReportStatus::ok) s = readPlayerRows(reader, newReport);
    if (s != ReportStatus::ok) return reportStop(s, arguments.newReport);
  }

  // The earlier report, with the checks that pair it with the later one:
  // the games before its turn is looked for, the turns before the rest.
  TurnReport oldReport;
  {
    LineReader file;
    if (openLineReader(files, arguments.oldReport, file) != OpenStatus::ok)
      return {RunStatus::cannotOpenFile, arguments.oldReport};
    ReportReader reader{&file, &line, {}};
    if (ReportStatus s = readGameId(reader, oldReport); s != ReportStatus::ok) {
      return reportStop(s, arguments.oldReport);
    }
    if (oldReport.gameId != newReport.gameId) return {RunStatus::gamesDontMatch, {}};
    if (ReportStatus s = readTurn(reader, oldReport); s != ReportStatus::ok) {
      return reportStop(s, arguments.oldReport);
    }
    if (newReport.turn == oldReport.turn) return {RunStatus::sameTurns, {}};
    if (newReport.turn < oldReport.turn) return {RunStatus::switchArguments, arguments.oldReport};
    ReportStatus s = readPlayerCount(reader, oldReport);
    if (s == ReportStatus::ok) s = skipToStatusTable(reader);
    if (s == ReportStatus::ok) s = readPlayerRows(reader, oldReport);
    if (s != ReportStatus::ok) return reportStop(s, arguments.oldReport);
  }

  // The standings. The players are paired by name once, in file order,
  // before ranking, because the column7 change width takes each later
  // player's first earlier namesake in file order; the table takes the first
  // in ranked order (the two differ only where the earlier report has two
  // players of one name). compareStandings carries the file-order pairs
  // through both rankings and keeps both.
  NamePairing pairing = pairByName(newReport.players, oldReport.players, randomKey(files));
  std::vector<std::uint32_t> newRowAtRank = rankPlayers(newReport.players);
  std::vector<std::uint32_t> oldRowAtRank = rankPlayers(oldReport.players);
  StandingsTable table =
      compareStandings(newReport, oldReport, pairing, newRowAtRank, oldRowAtRank);

  // The column widths, in one step from the reports and the table.
  ColumnWidths widths = measureColumns(table, config.lineTemplate);

  // The rating file, replaced whole or not at all.
  OutputFile out;
  if (openOutputFile(files, kRatingFileName, out) != OutputStatus::ok)
    return {RunStatus::cannotOpenOutput, {}};
  writeRatingFile(config.lineTemplate, oldReport.turn, widths, table, out);
  if (commitOutputFile(out) != OutputStatus::ok) return {RunStatus::cannotWriteOutput, {}};
  return {RunStatus::done, {}};
}

}  // namespace

// Allocation failures are the one error that arrives as an exception. By the
// time it is caught here, everything the run held has been released and an
// unfinished new file removed.
RunOutcome runRating(const FileSystem& files, const RunArguments& arguments) {
  try {
    return runSequence(files, arguments);
  } catch (const std::bad_alloc&) {
    return {RunStatus::outOfMemory, {}};
  } catch (const std::length_error&) {  // a list longer than memory could ever hold
    return {RunStatus::outOfMemory, {}};
  }
}

std::string messageFor(const RunOutcome& outcome) {
  switch (outcome.status) {
    case RunStatus::done:
    case RunStatus::usage:
      return {};
    case RunStatus::cannotOpenConfig:
      return "Cannot open configuration file.\n";
    case RunStatus::noTemplate:
      return "Configuration file has no line template.\n";
    case RunStatus::cannotOpenFile:
      return "Cannot open file " + outcome.fileName + ".\n";
    case RunStatus::notReport:
      return "File " + outcome.fileName + " isn't trevix report.\n";
    case RunStatus::gamesDontMatch:
      return "Games don't match.\n";
    case RunStatus::sameTurns:
      return "You don't need to compare same turns. Trust me.\n";
    case RunStatus::switchArguments:
      return "File " + outcome.fileName + " is newer. You must switch arguments.\n";
    case RunStatus::cannotOpenOutput:
      return "Cannot open output file.\n";
    case RunStatus::cannotWriteOutput:
      return "Cannot write output file.\n";
    case RunStatus::outOfMemory:
      return kOutOfMemoryMessage;
  }
  return {};
}

int exitStatusFor(RunStatus status) {
  switch (status) {
    case RunStatus::done:
      return 0;
    case RunStatus::usage:
      return 2;
    default:
      return 1;
  }
}

}  // namespace rating
