/*
 * Gives the tests temporary directories, whole-file reads and writes, and a way to run the built
 * program with its standard output and error captured in files. Paths arrive as UTF-8 and go
 * through pathOf, which on Windows widens them to UTF-16 so that names in any script reach the
 * filesystem intact. On POSIX, runProgram forks, redirects and limits the child, execs it, waits
 * and reads back the captured files. On Windows the same work is split into startProgram and
 * waitForProgram, so that a test can act while the program runs.
 */
#include "test_util.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>

#include "io/file_names.h"
#include "report/player_rows.h"

namespace rating::test {

#ifdef _WIN32
namespace {

// Throws rather than pass on a name that is not valid UTF-8. On Windows wchar_t is 16 bits, so the
// units copy across one for one.
std::wstring wide(const std::string& name) {
  std::optional<std::u16string> units = utf16FromUtf8(name);
  if (!units) throw std::runtime_error("not a UTF-8 name: " + name);
  return std::wstring(units->begin(), units->end());
}

std::string narrow(const std::wstring& name) {
  return utf8FromUtf16(std::u16string(name.begin(), name.end()));
}

}  // namespace

std::filesystem::path pathOf(const std::string& path) { return wide(path); }
#else
std::filesystem::path pathOf(const std::string& path) { return path; }
#endif

// The generator is seeded once per process. Up to 100 random names are tried before giving up.
TempDir::TempDir() {
  static std::mt19937_64 random{std::random_device{}()};
  std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate = base / ("rating-test-" + std::to_string(random()));
    // create_directory is false when the name is taken: try another.
    if (std::filesystem::create_directory(candidate)) {
#ifdef _WIN32
      // Kept as UTF-8 with forward slashes, so that file() can join names with "/".
      path = narrow(candidate.generic_wstring());
#else
      path = candidate.generic_string();
#endif
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary directory");
}

// Errors are swallowed so that the destructor never throws. Owner permissions are restored on the
// top directory only.
TempDir::~TempDir() {
  std::error_code ignored;
  // Restore permissions that a test may have taken away, then remove.
  std::filesystem::permissions(pathOf(path), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(pathOf(path), ignored);
}

// Binary mode writes the bytes unchanged, and a failed open or write surfaces through the stream
// state as an exception.
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(pathOf(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
  std::ifstream in(pathOf(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// symlink_status does not follow links, so a dangling link still counts as present.
bool fileExists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::symlink_status(pathOf(path), ignored).type() !=
         std::filesystem::file_type::not_found;
}

// Sorted so that results do not depend on the filesystem's order. A directory that cannot be
// opened makes the iterator throw.
std::vector<std::string> listDirectory(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(pathOf(path))) {
#ifdef _WIN32
    names.push_back(narrow(entry.path().filename().wstring()));
#else
    names.push_back(entry.path().filename().string());
#endif
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A deque keeps earlier elements in place when it grows, so each returned view stays valid.
// Nothing is ever freed.
std::string_view lastingName(std::string_view name) {
  static std::deque<std::string> names;  // never moves what it holds
  return names.emplace_back(name);
}

// {"a","b"} gives "a\r\nb\r\n", and an empty list gives "".
std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The "Players:" line counts the given rows.
std::string makeReport(const std::string& gameId, int turn, const std::vector<std::string>& rows) {
  std::vector<std::string> lines = {"Trevix VANT " + gameId + " Turn " + std::to_string(turn),
                                    "Orders due Friday",
                                    "",
                                    "Players: " + std::to_string(rows.size()),
                                    "",
                                    "Status of Players",
                                    "Name  Values",
                                    "----  ------"};
  lines.insert(lines.end(), rows.begin(), rows.end());
  lines.push_back("End of report");
  return crlf(lines);
}

#ifdef _WIN32

namespace {

// One argument of a command line, quoted as the C library's parser reads it.
std::wstring commandLineArgument(const std::string& argument) {
  std::wstring text = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : wide(argument)) {
    if (c == L'\\') {
      ++backslashes;
    } else {
      // Backslashes before a quote are doubled, and the quote escaped.
      if (c == L'"') text.append(backslashes + 1, L'\\');
      backslashes = 0;
    }
    text.push_back(c);
  }
  text.append(backslashes, L'\\');
  return text + L"\"";
}

HANDLE inheritableFile(const std::string& path) {
  // The handle is marked inheritable so the child can use it as its output. CREATE_ALWAYS
  // truncates an existing file.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  return ::CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

// Starts the program with CreateProcessW: the arguments reach it in UTF-16,
// as they do from a console. A launcher comes before the program as on POSIX.
void startProgram(StartedProgram& started, const std::string& directory,
                  const std::vector<std::string>& arguments,
                  const std::vector<std::string>& launcher) {
  std::wstring binary = std::filesystem::absolute(RATING_BINARY).wstring();
  std::wstring commandLine;
  for (const std::string& word : launcher) commandLine += commandLineArgument(word) + L" ";
  // With a launcher, the launcher is the image that starts, and the program's absolute path
  // follows the launcher's words on the command line.
  if (!launcher.empty()) binary = wide(launcher.front());
  commandLine += commandLineArgument(narrow(std::filesystem::absolute(RATING_BINARY).wstring()));
  for (const std::string& a : arguments) commandLine += L" " + commandLineArgument(a);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = inheritableFile(started.capture.file("stdout"));
  startup.hStdError = inheritableFile(started.capture.file("stderr"));
  PROCESS_INFORMATION process = {};
  // Inheritance must be on for the redirected handles to reach the child. CreateProcessW needs a
  // writable command-line buffer, hence data().
  bool ok = ::CreateProcessW(binary.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             wide(directory).c_str(), &startup, &process);
  ::CloseHandle(startup.hStdOutput);
  ::CloseHandle(startup.hStdError);
  // The parent's copies of the output handles are already closed, whether or not creation
  // succeeded.
  if (!ok) throw std::runtime_error("CreateProcess failed");
  ::CloseHandle(process.hThread);
  // Only the process handle is kept to wait on, so the thread handle is closed at once.
  started.process = process.hProcess;
}

// Waits with no timeout. The handle is closed and cleared, and the capture files are read before
// the StartedProgram's directory goes.
ProgramResult waitForProgram(StartedProgram& started) {
  ::WaitForSingleObject(started.process, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(started.process, &code);
  ::CloseHandle(started.process);
  started.process = nullptr;
  ProgramResult result;
  result.exitStatus = static_cast<int>(code);
  result.out = readFile(started.capture.file("stdout"));
  result.err = readFile(started.capture.file("stderr"));
  return result;
}

// Windows has no file size or address space limit to set.
ProgramResult runProgram(const std::string& directory, const std::vector<std::string>& arguments,
                         long, long, const std::vector<std::string>& launcher) {
  StartedProgram started;
  startProgram(started, directory, arguments, launcher);
  return waitForProgram(started);
}

#else

namespace {

// Reads until end of file or an error. A failed open leaves fd at -1, and then the result is
// simply empty.
std::string drain(int fd) {
  std::string bytes;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
  return bytes;
}

}  // namespace

ProgramResult runProgram(const std::string& directory, const std::vector<std::string>& arguments,
                         long fileSizeLimit, long memoryLimit,
                         const std::vector<std::string>& launcher) {
  // The capture directory outlives the child and is removed on return, after both files are read.
  TempDir capture;
  std::string outPath = capture.file("stdout");
  std::string errPath = capture.file("stderr");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A child that cannot set itself up exits with 126, and one whose exec fails exits with 127.
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    if (fileSizeLimit > 0) {
      ::signal(SIGXFSZ, SIG_DFL);  // the program itself must cope with the signal
      // Soft and hard limits are the same, so the child cannot raise them.
      struct rlimit limit = {static_cast<rlim_t>(fileSizeLimit),
                             static_cast<rlim_t>(fileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (memoryLimit > 0) {
      struct rlimit limit = {static_cast<rlim_t>(memoryLimit), static_cast<rlim_t>(memoryLimit)};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    // argv is built as the launcher's words, then the emulator's words, then the binary, then the
    // arguments. execvp searches PATH for the first of these.
    std::vector<std::string> words = launcher;
#ifdef RATING_EMULATOR
    // A cross-built program runs under the emulator: its command, '|' between words.
    std::string emulator = RATING_EMULATOR;
    // Splitting "a|b" gives "a" then "b", and the loop ends once start passes the end. An empty
    // emulator string yields one empty word.
    for (std::size_t start = 0, bar; start <= emulator.size(); start = bar + 1) {
      bar = std::min(emulator.find('|', start), emulator.size());
      words.push_back(emulator.substr(start, bar - start));
    }
#endif
    words.push_back(RATING_BINARY);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The words vector outlives the execvp call, so these pointers stay valid.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ProgramResult result;
  // Follows the shell convention: a normal exit gives its code, and a death by signal 9 gives 137.
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // The child has ended, so both files are complete when they are read.
  int fd = ::open(outPath.c_str(), O_RDONLY);
  result.out = drain(fd);
  ::close(fd);
  fd = ::open(errPath.c_str(), O_RDONLY);
  result.err = drain(fd);
  ::close(fd);
  return result;
}

#endif

}  // namespace rating::test
