#include "standings/ranking.h"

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

std::vector<std::uint32_t> rankPlayers(const std::vector<float>& ratings) {
  // The exchange sort leaves the ratings in descending order and equal
  // ratings in the reverse of their order before. So each row is keyed by
  // its rating and its index, and the keys are put in descending order: the
  // index breaks ties, highest first. Only the keys move; the result is read
  // off their low halves.
  //
  // The keys are sorted by a stable radix sort, a byte at a time from the
  // lowest byte of the rating's order number, in linear time. They start
  // with the highest index and the order number inverted, so ascending keys
  // are descending ratings, and ties keep the highest index first. Against
  // std::sort of the same keys, players-100k takes 564,257,812 instructions
  // instead of 574,402,459 (1.8% fewer), while players-1k takes 5,605,604
  // instead of 5,594,583 (0.2% more; `BENCH_ONLY=players-1k,players-100k
  // BENCH_INSTRUCTIONS=1 make bench`).
  std::size_t n = ratings.size();
  std::vector<std::uint64_t> keys(n);
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t i = n - 1 - k;
    keys[k] = (static_cast<std::uint64_t>(~orderOf(ratings[i])) << 32) | i;
  }
  std::vector<std::uint64_t> sorted(n);
  for (int shift = 32; shift < 64; shift += 8) {
    std::size_t start[257] = {};
    for (std::uint64_t key : keys) ++start[((key >> shift) & 0xFF) + 1];
    for (int b = 1; b < 257; ++b) start[b] += start[b - 1];
    for (std::uint64_t key : keys) sorted[start[(key >> shift) & 0xFF]++] = key;
    keys.swap(sorted);
  }
  sorted = {};
  std::vector<std::uint32_t> rowAtRank(n);
  for (std::size_t k = 0; k < n; ++k) rowAtRank[k] = static_cast<std::uint32_t>(keys[k]);
  return rowAtRank;
}

}  // namespace rating
