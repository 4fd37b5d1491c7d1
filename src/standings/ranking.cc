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

std::vector<std::uint32_t> rankPlayers(std::vector<PlayerRecord>& players) {
  // The exchange sort leaves the ratings in descending order and equal
  // ratings in the reverse of their order before. So each record is keyed by
  // its rating and its index, and the keys are put in descending order: the
  // index breaks ties, highest first. The keys are small; the records are
  // moved once afterwards, rather than at every step of the sort.
  //
  // The keys are sorted by a stable radix sort, a byte at a time from the
  // lowest byte of the rating's order number, in linear time. They start
  // with the highest index and the order number inverted, so ascending keys
  // are descending ratings, and ties keep the highest index first.
  std::size_t n = players.size();
  std::vector<std::uint64_t> keys(n);
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t i = n - 1 - k;
    keys[k] = (static_cast<std::uint64_t>(~orderOf(players[i].rating)) << 32) | i;
  }
  std::vector<std::uint64_t> sorted(n);
  for (int shift = 32; shift < 64; shift += 8) {
    std::size_t start[257] = {};
    for (std::uint64_t key : keys) ++start[((key >> shift) & 0xFF) + 1];
    if (std::find(start + 1, start + 257, n) != start + 257) continue;  // one value: nothing moves
    for (int b = 1; b < 257; ++b) start[b] += start[b - 1];
    for (std::uint64_t key : keys) sorted[start[(key >> shift) & 0xFF]++] = key;
    keys.swap(sorted);
  }
  std::vector<std::uint32_t> from(n);
  for (std::size_t k = 0; k < n; ++k) from[k] = static_cast<std::uint32_t>(keys[k]);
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
  return from;
}

}  // namespace rating
