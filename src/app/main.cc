#include <cstdio>
#include <new>
#include <string>

#include "app/banner.h"
#include "app/run.h"
#include "io/file_system.h"

int main(int argc, char** argv) {
  using namespace rating;
  preparePlatform();
  if (argc < 3) {
    printBanner(stdout, stderr, isColourTerminal(stderr));
    return exitStatusFor(RunStatus::usage);
  }
  RunOutcome outcome = runRating(FileSystem{}, {argv[1], argv[2]});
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
