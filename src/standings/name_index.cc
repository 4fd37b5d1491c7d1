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
  const NameList& names = *index.names;
  index.isOrdered = true;
  index.slots = {};
  index.ordered.resize(names.ends.size());
  std::iota(index.ordered.begin(), index.ordered.end(), 0u);
  std::stable_sort(
      index.ordered.begin(), index.ordered.end(),
      [&](std::uint32_t a, std::uint32_t b) { return nameAt(names, a) < nameAt(names, b); });
  if (!firstOfName) return;
  std::size_t runStart = 0;
  for (std::size_t k = 0; k < index.ordered.size(); ++k) {
    if (nameAt(names, index.ordered[k]) != nameAt(names, index.ordered[runStart])) runStart = k;
    (*firstOfName)[index.ordered[k]] = static_cast<std::int32_t>(index.ordered[runStart]);
  }
}

std::int32_t findOrdered(const NameIndex& index, std::string_view name) {
  const NameList& names = *index.names;
  auto at = std::lower_bound(
      index.ordered.begin(), index.ordered.end(), name,
      [&](std::uint32_t record, std::string_view n) { return nameAt(names, record) < n; });
  if (at == index.ordered.end() || nameAt(names, *at) != name) return -1;
  return static_cast<std::int32_t>(*at);
}

}  // namespace

NameIndex buildNameIndex(const NameList& names, std::vector<std::int32_t>* firstOfName) {
  std::size_t count = names.ends.size();
  if (firstOfName) firstOfName->resize(count);
  NameIndex index;
  index.names = &names;
  std::size_t capacity = 16;
  while (capacity < count * 2) capacity *= 2;
  index.slots.assign(capacity, 0);
  std::size_t mask = capacity - 1;
  std::vector<std::uint64_t> hashes(count);
  for (std::size_t i = 0; i < count; ++i) hashes[i] = hashName(nameAt(names, i));
  constexpr std::size_t kAhead = 16;  // slots are fetched this many records early
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) RATING_PREFETCH(&index.slots[hashes[i + kAhead] & mask]);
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
      if (tagOf(entry) == tag && nameAt(names, first) == nameAt(names, i)) {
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
  const NameList& names = *index.names;
  std::uint64_t tag = tagOf(hash);
  std::size_t mask = index.slots.size() - 1;
  std::size_t probes = 0;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    if (++probes > kMaxProbes) return -2;
    std::uint64_t entry = index.slots[slot];
    if (entry == 0) return -1;
    std::size_t record = (entry & 0xFFFFFFFFu) - 1;
    if (tagOf(entry) == tag && nameAt(names, record) == name)
      return static_cast<std::int64_t>(record);
  }
}

}  // namespace

std::vector<std::int32_t> findAllFirstNamed(const NameIndex& index, const NameList& queries) {
  // A pipeline: the query `kAhead` places on has its home slot fetched, and
  // the one halfway there has the record behind that slot fetched, so that
  // both are in the cache when its turn comes.
  constexpr std::size_t kAhead = 16;
  std::size_t count = queries.ends.size();
  std::vector<std::int32_t> found(count);
  if (index.isOrdered) {
    for (std::size_t i = 0; i < count; ++i) found[i] = findOrdered(index, nameAt(queries, i));
    return found;
  }
  const NameList& names = *index.names;
  std::size_t mask = index.slots.size() - 1;
  std::vector<std::uint64_t> hashes(count);
  for (std::size_t i = 0; i < count; ++i) hashes[i] = hashName(nameAt(queries, i));
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) RATING_PREFETCH(&index.slots[hashes[i + kAhead] & mask]);
    if (i + kAhead / 2 < count) {
      std::uint64_t entry = index.slots[hashes[i + kAhead / 2] & mask];
      if (entry != 0) RATING_PREFETCH(&names.ends[(entry & 0xFFFFFFFFu) - 1]);
    }
    std::int64_t record = findHashed(index, nameAt(queries, i), hashes[i]);
    if (record == -2) {
      // Names were chosen to crowd the table: answer them all by bisection.
      NameIndex ordered;
      ordered.names = index.names;
      orderIndex(ordered, nullptr);
      return findAllFirstNamed(ordered, queries);
    }
    found[i] = static_cast<std::int32_t>(record);
  }
  return found;
}

}  // namespace rating
