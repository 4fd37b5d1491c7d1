#include "standings/name_index.h"

#include <cstring>

#include "io/port.h"

namespace rating {
namespace {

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
  } else {
    std::memcpy(&tail, p, n);
  }
  h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

// The slot's hash bits come from the top of the hash, its position from the
// bottom, so the two tell different things.
std::uint64_t tagOf(std::uint64_t hash) { return hash & 0xFFFFFFFF00000000ull; }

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
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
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

std::int64_t findHashed(const NameIndex& index, std::string_view name, std::uint64_t hash) {
  const std::vector<PlayerRecord>& players = *index.players;
  std::uint64_t tag = tagOf(hash);
  std::size_t mask = index.slots.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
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
  const std::vector<PlayerRecord>& players = *index.players;
  std::size_t mask = index.slots.size() - 1;
  std::vector<std::uint64_t> hashes(queries.size());
  for (std::size_t i = 0; i < queries.size(); ++i) hashes[i] = hashName(queries[i].name);
  std::vector<std::int32_t> found(queries.size());
  for (std::size_t i = 0; i < queries.size(); ++i) {
    if (i + kAhead < queries.size()) RATING_PREFETCH(&index.slots[hashes[i + kAhead] & mask]);
    if (i + kAhead / 2 < queries.size()) {
      std::uint64_t entry = index.slots[hashes[i + kAhead / 2] & mask];
      if (entry != 0) RATING_PREFETCH(&players[(entry & 0xFFFFFFFFu) - 1]);
    }
    found[i] = static_cast<std::int32_t>(findHashed(index, queries[i].name, hashes[i]));
  }
  return found;
}

}  // namespace rating
