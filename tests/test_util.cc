#include "test_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rating::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rating-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Restore permissions that a test may have taken away, then remove.
  ::chmod(path.c_str(), 0700);
  std::filesystem::remove_all(path, ignored);
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool fileExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> listDirectory(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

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

namespace {

std::string drain(int fd) {
  std::string bytes;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
  return bytes;
}

}  // namespace

ProgramResult runProgram(const std::string& directory, const std::vector<std::string>& arguments,
                         long fileSizeLimit) {
  TempDir capture;
  std::string outPath = capture.file("stdout");
  std::string errPath = capture.file("stderr");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    if (fileSizeLimit > 0) {
      ::signal(SIGXFSZ, SIG_DFL);  // the program itself must cope with the signal
      struct rlimit limit = {static_cast<rlim_t>(fileSizeLimit),
                             static_cast<rlim_t>(fileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<std::string> copies;
#ifdef RATING_EMULATOR
    // A cross-built program runs under the emulator: its command, '|' between words.
    std::string emulator = RATING_EMULATOR;
    for (std::size_t start = 0, bar; start <= emulator.size(); start = bar + 1) {
      bar = std::min(emulator.find('|', start), emulator.size());
      copies.push_back(emulator.substr(start, bar - start));
    }
#endif
    copies.push_back(RATING_BINARY);
    copies.insert(copies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ProgramResult result;
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  int fd = ::open(outPath.c_str(), O_RDONLY);
  result.out = drain(fd);
  ::close(fd);
  fd = ::open(errPath.c_str(), O_RDONLY);
  result.err = drain(fd);
  ::close(fd);
  return result;
}

}  // namespace rating::test
