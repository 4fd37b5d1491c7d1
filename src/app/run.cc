/*
 * Runs the rating job as a chain of steps, each returning a RunOutcome whose status is done to go
 * on, or else names the stop. runSequence loads the line template, reads the later report whole,
 * then reads the earlier one with the checks that pair the two, builds the standings and measures
 * the columns. Only then does it open, write and commit the output file. One LineBuffer serves the
 * configuration and both reports in turn. runRating turns allocation failures into outOfMemory,
 * and messageFor and exitStatusFor map an outcome to its text and exit code.
 */
#include "app/run.h"

#include <new>
#include <stdexcept>
#include <utility>

#include "io/config.h"
#include "io/line_reader.h"
#include "io/process.h"
#include "output/column_widths.h"
#include "output/rating_file.h"
#include "report/report_reader.h"
#include "standings/comparison.h"

namespace rating {
namespace {

// A readError becomes cannotReadReport ("Cannot open file ..."), and any other failing status
// becomes notReport. Both carry the report's name.
RunOutcome reportStop(ReportStatus status, const char* fileName) {
  return {status == ReportStatus::readError ? RunStatus::cannotReadReport : RunStatus::notReport,
          fileName};
}

// The later report, read whole. The reader closes its file when it goes, on
// every path out.
RunOutcome readLaterReport(const FileSystem& files, const char* path, LineBuffer& line,
                           LaterReport& report) {
  LineReader file;
  if (openLineReader(files, path, file) != OpenStatus::ok)
    return {RunStatus::cannotReadReport, path};
  // The empty braces start the reader's remaining state fresh for this file.
  ReportReader reader{&file, &line, {}};
  ReportStatus s = readGameId(reader, report);
  if (s == ReportStatus::ok) s = readTurn(reader, report);
  if (s == ReportStatus::ok) s = readPlayerCount(reader, report);
  if (s == ReportStatus::ok) s = skipToStatusTable(reader);
  if (s == ReportStatus::ok) s = readPlayerRows(reader, report);
  // A stop at any step after the open is mapped by reportStop, naming this path.
  if (s != ReportStatus::ok) return reportStop(s, path);
  return {RunStatus::done, {}};
}

// The earlier report, with the checks that pair it with the later one: the
// games before its turn is looked for, the turns before the rest.
RunOutcome readEarlierReport(const FileSystem& files, const char* path, LineBuffer& line,
                             const LaterReport& later, EarlierReport& report) {
  LineReader file;
  if (openLineReader(files, path, file) != OpenStatus::ok)
    return {RunStatus::cannotReadReport, path};
  ReportReader reader{&file, &line, {}};
  if (ReportStatus s = readGameId(reader, report); s != ReportStatus::ok)
    return reportStop(s, path);
  // The game ids are compared before the turn is read, so reports of different games stop here
  // whatever their turns. The message names no file.
  if (report.gameId != later.gameId) return {RunStatus::gamesDontMatch, {}};
  if (ReportStatus s = readTurn(reader, report); s != ReportStatus::ok) return reportStop(s, path);
  // Equal turns stop the run. An earlier report with the higher turn names the earlier file, e.g.
  // later turn 5 and earlier turn 7 give "File old.rep is newer."
  if (later.turn == report.turn) return {RunStatus::sameTurns, {}};
  if (later.turn < report.turn) return {RunStatus::switchArguments, path};
  ReportStatus s = readPlayerCount(reader, report);
  if (s == ReportStatus::ok) s = skipToStatusTable(reader);
  if (s == ReportStatus::ok) s = readPlayerRows(reader, report);
  if (s != ReportStatus::ok) return reportStop(s, path);
  return {RunStatus::done, {}};
}

RunOutcome runSequence(const FileSystem& files, const RunArguments& arguments) {
  LineBuffer line;
  // The line buffer used for the configuration is handed on to both report readers.
  ConfigResult config = loadLineTemplate(files, kConfigFileName, line);
  if (config.status == ConfigStatus::cannotOpen) return {RunStatus::cannotOpenConfig, {}};
  if (config.status == ConfigStatus::noTemplate) return {RunStatus::noTemplate, {}};

  LaterReport newReport;
  RunOutcome read = readLaterReport(files, arguments.newReport, line, newReport);
  if (read.status != RunStatus::done) return read;
  EarlierReport oldReport;
  read = readEarlierReport(files, arguments.oldReport, line, newReport, oldReport);
  if (read.status != RunStatus::done) return read;

  // randomKey is given files.pinnedKey, which the fuzz target sets so that its runs repeat.
  StandingsTable table = buildStandings(newReport, oldReport, randomKey(files.pinnedKey));
  ColumnWidths widths = measureColumns(table, config.lineTemplate);

  // The rating file, replaced whole or not at all.
  OutputFile out;
  // The output is opened only after both reports are read and checked and the table is built, so
  // every earlier stop leaves rating.txt as it was.
  if (openOutputFile(files, kRatingFileName, out) != OutputStatus::ok)
    return {RunStatus::cannotOpenOutput, {}};
  writeRatingFile(config.lineTemplate, oldReport.turn, widths, table, out);
  // Whether the written file replaces rating.txt is settled by the commit. A failure there is
  // reported as cannotWriteOutput.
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

// Every message ends in a newline. The ones naming a report add fileName as given.
std::string messageFor(const RunOutcome& outcome) {
  switch (outcome.status) {
    case RunStatus::done:
    case RunStatus::usage:
      return {};
    case RunStatus::cannotOpenConfig:
      return "Cannot open configuration file.\n";
    case RunStatus::noTemplate:
      return "Configuration file has no line template.\n";
    case RunStatus::cannotReadReport:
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
  // Reached only for a value that is none of the enumerators.
  return {};
}

// Everything other than done and usage, outOfMemory included, gives 1.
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
