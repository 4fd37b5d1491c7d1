#include "standings/ranking.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace rating {
namespace {

// Maps a rating to an unsigned number in the same order: higher ratings give
// higher numbers, +0 and -0 give the same, and NaN gives 0, below everything.
std::uint32_t orderOf(float rating) {
  if (std::isnan(rating)) return 0;
  if (rating == 0) rating = 0;  // -0 counts as +0
  std::uint32_t bits = std::bit_cast<std::uint32_t>(rating);
  return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

}  // namespace

void rankPlayers(std::vector<PlayerRecord>& players) {
  // The exchange sort leaves the ratings in descending order and equal
  // ratings in the reverse of their order before. So each record is keyed by
  // its rating and its index, and the keys are sorted descending: the index
  // breaks ties, highest first. The keys are small; the records are moved
  // once afterwards, rather than at every step of the sort.
  std::vector<std::uint64_t> keys(players.size());
  for (std::size_t i = 0; i < players.size(); ++i) {
    keys[i] = (static_cast<std::uint64_t>(orderOf(players[i].rating)) << 32) | i;
  }
  std::sort(keys.begin(), keys.end(), [](std::uint64_t a, std::uint64_t b) { return a > b; });
  // Position k takes the record at source(k). The permutation is applied in
  // place, cycle by cycle, so no second list is needed; a finished position
  // is marked in its key.
  constexpr std::uint64_t kDone = ~std::uint64_t{0};
  auto source = [&](std::size_t k) { return static_cast<std::size_t>(keys[k] & 0xFFFFFFFFu); };
  for (std::size_t start = 0; start < keys.size(); ++start) {
    if (keys[start] == kDone || source(start) == start) continue;
    PlayerRecord held = std::move(players[start]);
    std::size_t k = start;
    while (source(k) != start) {
      std::size_t next = source(k);
      players[k] = std::move(players[next]);
      keys[k] = kDone;
      k = next;
    }
    players[k] = std::move(held);
    keys[k] = kDone;
  }
}

}  // namespace rating
