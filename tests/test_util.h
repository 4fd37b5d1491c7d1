// Helpers shared by the tests: temporary directories, files, and running the
// built program.
#ifndef RATING_TESTS_TEST_UTIL_H_
#define RATING_TESTS_TEST_UTIL_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "io/hash_key.h"

namespace rating::test {

// The hash key that the tests pin, so that every run of them repeats.
inline constexpr HashKey kPinnedKey = {0x0123456789ABCDEFull, 0xFEDCBA9876543210ull};

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;
  std::string file(const std::string& name) const { return path + "/" + name; }
};

// Paths and names here are the bytes the program takes for them: on Windows,
// UTF-8 (io/file_names.h), so that a test may name a file in any script.
std::filesystem::path pathOf(const std::string& path);

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
std::vector<std::string> listDirectory(const std::string& path);

// A copy of `name` that lives as long as the test program, for records made
// by hand: a record holds only a view of its name.
std::string_view lastingName(std::string_view name);

// Joins lines with CR LF after each.
std::string crlf(const std::vector<std::string>& lines);

// A well-formed report of `turn` with the given status rows.
std::string makeReport(const std::string& gameId, int turn, const std::vector<std::string>& rows);

struct ProgramResult {
  int exitStatus = -1;
  std::string out;
  std::string err;
};

// Runs the built program in `directory` with `arguments`. A positive
// `fileSizeLimit` sets RLIMIT_FSIZE for the child, with SIGXFSZ at its
// default action, which would end a program that does not ignore it. A
// positive `memoryLimit` sets RLIMIT_AS. A non-empty `launcher` is a command
// that is given the program and its arguments to run (a tracer, say).
ProgramResult runProgram(const std::string& directory, const std::vector<std::string>& arguments,
                         long fileSizeLimit = 0, long memoryLimit = 0,
                         const std::vector<std::string>& launcher = {});

#ifdef _WIN32
// A run of the program that goes on while the test does something else.
struct StartedProgram {
  void* process = nullptr;  // the process's handle
  TempDir capture;          // its standard output and error
};

// Starts the program in `directory` with `arguments`, as runProgram does.
void startProgram(StartedProgram& started, const std::string& directory,
                  const std::vector<std::string>& arguments,
                  const std::vector<std::string>& launcher = {});

// Waits for the run to end: its exit status and what it wrote.
ProgramResult waitForProgram(StartedProgram& started);
#endif

}  // namespace rating::test

#endif  // RATING_TESTS_TEST_UTIL_H_
