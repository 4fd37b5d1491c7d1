#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "app/banner.h"
#include "app/run.h"
#include "io/process.h"

namespace {

// Whether the program ends for want of memory: no exception at all (there
// was no room to make one, so the C++ library gave up), or an allocation
// failure that met a function that may not throw.
bool outOfMemory() {
  std::exception_ptr current = std::current_exception();
  if (!current) return true;
  try {
    std::rethrow_exception(current);
  } catch (const std::bad_alloc&) {
    return true;
  } catch (const std::length_error&) {
    return true;
  } catch (...) {
  }
  return false;
}

// Where the C++ library ends the program. An allocation failure is reported
// as one elsewhere: the named new file goes, as a signal would remove it,
// and the message is written with no memory asked for. Anything else is a
// fault of the program, and ends it as a fault does.
[[noreturn]] void endForWantOfMemory() {
  rating::removeNewFileNow();
  rating::writeStandardOutputNow(rating::kOutOfMemoryMessage,
                                 std::strlen(rating::kOutOfMemoryMessage));
  std::_Exit(rating::exitStatusFor(rating::RunStatus::outOfMemory));
}

[[noreturn]] void endProgram() {
  static bool entered = false;
  if (entered) endForWantOfMemory();  // finding out what ended it took memory
  entered = true;
  if (outOfMemory()) endForWantOfMemory();
  std::abort();  // the signal handler removes the named new file
}

}  // namespace

int main(int argc, char** argv) {
  using namespace rating;
  std::set_terminate(endProgram);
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
