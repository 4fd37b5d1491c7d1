// Runs the whole job on memory files. The input holds rating.ini, the later
// report and the earlier report, in this order, separated by lines "@@@@".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/run.h"

namespace {

// One key for every input, so that a run found by the fuzzer repeats.
constexpr rating::HashKey kPinnedKey = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull};

std::string_view cut(std::string_view& rest) {
  constexpr std::string_view kSeparator = "@@@@\n";
  std::size_t at = rest.find(kSeparator);
  std::string_view part = rest.substr(0, at);
  rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + kSeparator.size());
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rating;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  MemoryFiles memory;
  memory["rating.ini"] = cut(rest);
  memory["new.rep"] = cut(rest);
  memory["old.rep"] = rest;
  RunOutcome outcome = runRating(FileSystem{&memory, &kPinnedKey}, {"new.rep", "old.rep"});
  auto table = memory.find("rating.txt");
  if (outcome.status == RunStatus::done) {
    // The table always holds at least the header's separator line.
    if (table == memory.end() ||
        table->second.find(std::string(75, '=') + "\r\n") == std::string::npos)
      std::abort();
  } else if (table != memory.end() || messageFor(outcome).empty()) {
    std::abort();
  }
  return 0;
}
