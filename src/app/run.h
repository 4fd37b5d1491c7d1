// The run: the configuration, the later report, the earlier report with the
// checks that the two belong together, the ranking and the rating file, in
// this order. The first failure ends the run; rating.txt is replaced only
// after everything has been read and checked, and only whole.
#ifndef RATING_APP_RUN_H_
#define RATING_APP_RUN_H_

#include <string>

#include "io/file_system.h"

namespace rating {

// How a run ended. Only this module turns these into messages and exit codes.
enum class RunStatus {
  done,
  usage,             // too few arguments: the banner was shown
  cannotOpenConfig,  // rating.ini missing or unreadable
  noTemplate,        // rating.ini holds no template line
  cannotReadReport,  // a report cannot be opened, or reading it failed
  notReport,         // a report is not a turn report
  gamesDontMatch,
  sameTurns,
  switchArguments,  // the earlier report is of the later turn
  cannotOpenOutput,
  cannotWriteOutput,
  outOfMemory,  // the inputs need more memory than the system gives
};

struct RunOutcome {
  RunStatus status = RunStatus::done;
  std::string fileName;  // the report a message names, as given
};

struct RunArguments {
  const char* newReport = "";
  const char* oldReport = "";
};

// Runs the whole job on `files`: rating.ini and rating.txt in its current
// folder, the reports as named. With memory files, rating.txt is an entry of
// the map when the run ends normally. Running out of memory at any step ends
// the run with outOfMemory, rating.txt untouched and no new file left behind.
RunOutcome runRating(const FileSystem& files, const RunArguments& arguments);

// The message of outOfMemory, which main also prints should even making a
// message fail for want of memory.
inline constexpr char kOutOfMemoryMessage[] = "Not enough memory.\n";

// The message printed for a stop; empty after a normal end.
std::string messageFor(const RunOutcome& outcome);

// 0 after a normal end, 2 after the usage banner, 1 after any stop.
int exitStatusFor(RunStatus status);

}  // namespace rating

#endif  // RATING_APP_RUN_H_
