#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "app/banner.h"
#include "app/run.h"
#include "io/file_names.h"
#include "io/file_system.h"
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

// The run, given the two reports' names as the program's bytes.
int runProgram(int argc, const char* newReport, const char* oldReport) {
  using namespace rating;
  preparePlatform();
  if (argc < 3) {
    printBanner(stdout, stderr, isColourTerminal(stderr));
    return exitStatusFor(RunStatus::usage);
  }
  RunOutcome outcome = runRating(FileSystem{}, {newReport, oldReport});
  try {
    // The message holds file names: it is written as it stands, never formatted.
    writeMessage(messageFor(outcome));
  } catch (const std::bad_alloc&) {
    std::fputs(kOutOfMemoryMessage, stdout);
    return exitStatusFor(RunStatus::outOfMemory);
  }
  return exitStatusFor(outcome.status);
}

}  // namespace

#ifdef _WIN32
// Windows gives the command line in UTF-16 here (linked with -municode); a
// plain main would get it through the ANSI code page, which turns every
// character it lacks into "?". The names go on in UTF-8.
int wmain(int argc, wchar_t** argv) {
  std::set_terminate(endProgram);
  std::string names[2];
  for (int i = 1; i < argc && i < 3; ++i) {
    names[i - 1] = rating::utf8FromUtf16(std::u16string(argv[i], argv[i] + std::wcslen(argv[i])));
  }
  return runProgram(argc, names[0].c_str(), names[1].c_str());
}
#else
int main(int argc, char** argv) {
  std::set_terminate(endProgram);
  return runProgram(argc, argc > 1 ? argv[1] : "", argc > 2 ? argv[2] : "");
}
#endif
