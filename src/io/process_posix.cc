// The process on POSIX systems: Linux, the BSDs and macOS.
//
// Every signal whose default action ends the process (signal(7)'s Term and
// Core signals, the real-time ones too) gets a handler that removes the
// named new file first. Two are left out: SIGPIPE, which is ignored so that
// a closed standard output is a failed write (preparePlatform), and
// SIGXFSZ, ignored so that a write past the file size limit fails and is
// reported. The handler may only do what is safe in a signal handler: it
// removes a path written out in advance and raises the signal again with its
// default action, so that the program ends as the signal would have ended
// it.
#include <fcntl.h>
#include <limits.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "io/file_system.h"
#include "io/process.h"

#if defined(__linux__) && defined(__has_include)
#if __has_include(<sys/random.h>)
#include <sys/random.h>
#define RATING_HAVE_GETRANDOM 1
#endif
#endif

namespace rating {
namespace {

// Signals that a fault of the program itself raises. They are never held:
// one raised by a fault while held ends the program without the handler.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS};

constexpr int kOtherEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGABRT,   SIGUSR1, SIGUSR2,
    SIGALRM,   SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF,
#ifdef SIGIO
    SIGIO,
#endif
#if defined(SIGPOLL) && (!defined(SIGIO) || SIGPOLL != SIGIO)
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#if defined(SIGLOST) && (!defined(SIGPWR) || SIGLOST != SIGPWR)
    SIGLOST,
#endif
};

// All of them, the real-time signals included.
sigset_t endingSignals(bool withFaults) {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kOtherEndingSignals) sigaddset(&set, signal);
  if (withFaults) {
    for (int signal : kFaultSignals) sigaddset(&set, signal);
  }
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
#endif
  return set;
}

std::array<char, PATH_MAX> gPendingPath{};
volatile std::sig_atomic_t gPending = 0;

// The signal mask from before the signals were held.
sigset_t gMaskBeforeHeld;

void removePendingNow() {
  if (gPending) ::unlink(gPendingPath.data());
}

extern "C" void removePendingFile(int signal) {
  removePendingNow();
  ::signal(signal, SIG_DFL);
  ::raise(signal);  // delivered, with the default action, once this returns
}

}  // namespace

void preparePlatform() {
  // Past a file size limit a write should fail and be reported, with the new
  // file removed, rather than end the program on the spot. Likewise a closed
  // pipe on standard output: the message is lost, the exit status stays.
  ::signal(SIGXFSZ, SIG_IGN);
  ::signal(SIGPIPE, SIG_IGN);
#ifdef __GLIBC__
  // glibc serves a block below the size of the largest block freed so far
  // from its heap, where freed memory lingers. The run frees its growing
  // lists' old copies of many megabytes as it reads, so later blocks of that
  // size would land there; fixing the bound keeps every large block apart
  // and gives it back when freed. On players-1m the peak is 114,780 kB with
  // it against 118,820 kB without (117 and 122 bytes per pair of rows; the
  // middle of three runs of each; `BENCH_ONLY=players-1m make bench` shows
  // the peak).
  ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void removeNewFileNow() { removePendingNow(); }

void writeStandardOutputNow(const char* text, std::size_t size) {
  platform::writeBytes(STDOUT_FILENO, text, size);
}

void writeMessage(std::string_view message) {
  std::fwrite(message.data(), 1, message.size(), stdout);
}

bool isColourTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

namespace platform {

bool randomKey(HashKey& key) {
  unsigned char bytes[sizeof key];
#ifdef RATING_HAVE_GETRANDOM
  // Needs no file: it works in a chroot without /dev, and with no
  // descriptors left.
  if (::getrandom(bytes, sizeof bytes, 0) == static_cast<ssize_t>(sizeof bytes)) {
    std::memcpy(key.data(), bytes, sizeof bytes);
    return true;
  }
#endif
  int fd;
  do {
    fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  std::size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got < sizeof bytes) return false;
  std::memcpy(key.data(), bytes, sizeof bytes);
  return true;
}

// Installs the handler once, for each ending signal that has its default
// action: a run started with SIGHUP ignored (nohup) must go on ignoring it,
// and a handler that was there first (a sanitizer's, the fuzzer's) stays.
void installCleanupHandler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  sigset_t all = endingSignals(true);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&all, signal) != 1) continue;
    struct sigaction previous;
    if (::sigaction(signal, nullptr, &previous) != 0) continue;
    if ((previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = removePendingFile;
    action.sa_mask = all;  // one removal at a time
    ::sigaction(signal, &action, nullptr);
  }
}

// The ending signals but the faults.
InterruptionsHeld::InterruptionsHeld() {
  sigset_t set = endingSignals(false);
  ::sigprocmask(SIG_BLOCK, &set, &gMaskBeforeHeld);
}

InterruptionsHeld::~InterruptionsHeld() { ::sigprocmask(SIG_SETMASK, &gMaskBeforeHeld, nullptr); }

bool setPendingFile(const NativePath& path) {
  if (path.size() >= gPendingPath.size()) return false;
  gPending = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(gPendingPath.data(), path.c_str(), path.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gPending = 1;
  return true;
}

void clearPendingFile() { gPending = 0; }

}  // namespace platform
}  // namespace rating
