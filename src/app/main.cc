#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <new>
#include <string>

#include "app/banner.h"
#include "app/run.h"

int main(int argc, char** argv) {
  using namespace rating;
  if (argc < 3) {
    printBanner(stdout, stderr, ::isatty(STDERR_FILENO) == 1);
    return exitStatusFor(RunStatus::usage);
  }
  // Past a file size limit a write should fail and be reported, with the new
  // file removed, rather than end the program on the spot.
  std::signal(SIGXFSZ, SIG_IGN);
  RunOutcome outcome = runRating({argv[1], argv[2]});
  try {
    std::string message = messageFor(outcome);
    // The message holds file names: it is written as it stands, never formatted.
    std::fwrite(message.data(), 1, message.size(), stdout);
  } catch (const std::bad_alloc&) {
    std::fputs(kOutOfMemoryMessage, stdout);
    return exitStatusFor(RunStatus::outOfMemory);
  }
  return exitStatusFor(outcome.status);
}
