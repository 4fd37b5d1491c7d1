#include "standings/name_index.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "port/hints.h"

namespace rating {

// Mixes eight bytes at a time: names are short, and lookups are a large part
// of a run over a big table.
std::uint64_t hashName(std::string_view name) {
  const char* p = name.data();
  std::size_t n = name.size();
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  std::uint64_t tail = 0;
  if (n > 0 && name.size() >= 8) {
    // The last n bytes, taken as the top of the name's last eight bytes.
    std::uint64_t last;
    std::memcpy(&last, name.data() + name.size() - 8, 8);
    tail = last >> (8 * (8 - n));
  } else if (n > 0) {  // an empty name may have no bytes at all to point to
    std::memcpy(&tail, p, n);
  }
  h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

namespace {

// The slot's hash bits come from the top of the hash, its position from the
// bottom, so the two tell different things.
std::uint64_t tagOf(std::uint64_t hash) { return hash & 0xFFFFFFFF00000000ull; }

// The ordered form of the index. Sorting is stable, so the first record of
// each run of equal names is the first of the list that bears it.
void orderIndex(NameIndex& index, std::vector<std::int32_t>* firstOfName) {
  const std::vector<PlayerRecord>& players = *index.players;
  index.isOrdered = true;
  index.slots = {};
  index.ordered.resize(players.size());
  std::iota(index.ordered.begin(), index.ordered.end(), 0u);
  std::stable_sort(
      index.ordered.begin(), index.ordered.end(),
      [&](std::uint32_t a, std::uint32_t b) { return players[a].name < players[b].name; });
  if (!firstOfName) return;
  std::size_t runStart = 0;
  for (std::size_t k = 0; k < index.ordered.size(); ++k) {
    if (players[index.ordered[k]].name != players[index.ordered[runStart]].name) runStart = k;
    (*firstOfName)[index.ordered[k]] = static_cast<std::int32_t>(index.ordered[runStart]);
  }
}

std::int32_t findOrdered(const NameIndex& index, std::string_view name) {
  const std::vector<PlayerRecord>& players = *index.players;
  auto at = std::lower_bound(
      index.ordered.begin(), index.ordered.end(), name,
      [&](std::uint32_t record, std::string_view n) { return players[record].name < n; });
  if (at == index.ordered.end() || players[*at].name != name) return -1;
  return static_cast<std::int32_t>(*at);
}

}  // namespace

NameIndex buildNameIndex(const std::vector<PlayerRecord>& players,
                         std::vector<std::int32_t>* firstOfName) {
  if (firstOfName) firstOfName->resize(players.size());
  NameIndex index;
  index.players = &players;
  std::size_t capacity = 16;
  while (capacity < players.size() * 2) capacity *= 2;
  index.slots.assign(capacity, 0);
  std::size_t mask = capacity - 1;
  std::vector<std::uint64_t> hashes(players.size());
  for (std::size_t i = 0; i < players.size(); ++i) hashes[i] = hashName(players[i].name);
  constexpr std::size_t kAhead = 16;  // slots are fetched this many records early
  for (std::size_t i = 0; i < players.size(); ++i) {
    if (i + kAhead < players.size()) RATING_PREFETCH(&index.slots[hashes[i + kAhead] & mask]);
    std::uint64_t hash = hashes[i];
    std::uint64_t tag = tagOf(hash);
    std::size_t probes = 0;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      if (++probes > kMaxProbes) {
        orderIndex(index, firstOfName);
        return index;
      }
      std::uint64_t entry = index.slots[slot];
      if (entry == 0) {
        index.slots[slot] = tag | (i + 1);
        if (firstOfName) (*firstOfName)[i] = static_cast<std::int32_t>(i);
        break;
      }
      // A later record of the same name leaves the first in place.
      std::size_t first = (entry & 0xFFFFFFFFu) - 1;
      if (tagOf(entry) == tag && players[first].name == players[i].name) {
        if (firstOfName) (*firstOfName)[i] = static_cast<std::int32_t>(first);
        break;
      }
    }
  }
  return index;
}

namespace {

// The first record named `name`, -1 when there is none, or -2 when the walk
// grew too long.
std::int64_t findHashed(const NameIndex& index, std::string_view name, std::uint64_t hash) {
  const std::vector<PlayerRecord>& players = *index.players;
  std::uint64_t tag = tagOf(hash);
  std::size_t mask = index.slots.size() - 1;
  std::size_t probes = 0;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    if (++probes > kMaxProbes) return -2;
    std::uint64_t entry = index.slots[slot];
    if (entry == 0) return -1;
    std::size_t record = (entry & 0xFFFFFFFFu) - 1;
    if (tagOf(entry) == tag && players[record].name == name)
      return static_cast<std::int64_t>(record);
  }
}

}  // namespace

std::vector<std::int32_t> findAllFirstNamed(const NameIndex& index,
                                            const std::vector<PlayerRecord>& queries) {
  // A pipeline: the query `kAhead` places on has its home slot fetched, and
  // the one halfway there has the record behind that slot fetched, so that
  // both are in the cache when its turn comes.
  constexpr std::size_t kAhead = 16;
  std::vector<std::int32_t> found(queries.size());
  if (index.isOrdered) {
    for (std::size_t i = 0; i < queries.size(); ++i) found[i] = findOrdered(index, queries[i].name);
    return found;
  }
  const std::vector<PlayerRecord>& players = *index.players;
  std::size_t mask = index.slots.size() - 1;
  std::vector<std::uint64_t> hashes(queries.size());
  for (std::size_t i = 0; i < queries.size(); ++i) hashes[i] = hashName(queries[i].name);
  for (std::size_t i = 0; i < queries.size(); ++i) {
    if (i + kAhead < queries.size()) RATING_PREFETCH(&index.slots[hashes[i + kAhead] & mask]);
    if (i + kAhead / 2 < queries.size()) {
      std::uint64_t entry = index.slots[hashes[i + kAhead / 2] & mask];
      if (entry != 0) RATING_PREFETCH(&players[(entry & 0xFFFFFFFFu) - 1]);
    }
    std::int64_t record = findHashed(index, queries[i].name, hashes[i]);
    if (record == -2) {
      // Names were chosen to crowd the table: answer them all by bisection.
      NameIndex ordered;
      ordered.players = index.players;
      orderIndex(ordered, nullptr);
      return findAllFirstNamed(ordered, queries);
    }
    found[i] = static_cast<std::int32_t>(record);
  }
  return found;
}

}  // namespace rating
