#include "standings/name_index.h"

#include <algorithm>
#include <numeric>

namespace rating {
namespace {

std::uint64_t rotate(std::uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

// Eight bytes as a little-endian number, whatever the processor's order, so
// that every byte of a name counts (compilers make this one load).
std::uint64_t loadLittle(const unsigned char* p, std::size_t n) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < n; ++i) word |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return word;
}

struct SipState {
  std::uint64_t v0, v1, v2, v3;
};

void sipRound(SipState& s) {
  s.v0 += s.v1;
  s.v1 = rotate(s.v1, 13);
  s.v1 ^= s.v0;
  s.v0 = rotate(s.v0, 32);
  s.v2 += s.v3;
  s.v3 = rotate(s.v3, 16);
  s.v3 ^= s.v2;
  s.v0 += s.v3;
  s.v3 = rotate(s.v3, 21);
  s.v3 ^= s.v0;
  s.v2 += s.v1;
  s.v1 = rotate(s.v1, 17);
  s.v1 ^= s.v2;
  s.v2 = rotate(s.v2, 32);
}

}  // namespace

// SipHash with one round per word and three to finish (SipHash-1-3), a keyed
// hash made for tables whose keys come from outside: without the key, which
// is fresh each run, no one can choose names that collide. A weaker keyed
// mix would be cheaper, but fast multiply-and-shift hashes have collisions
// that hold for every key.
std::uint64_t hashName(const HashKey& key, std::string_view name) {
  SipState s{key[0] ^ 0x736F6D6570736575ull, key[1] ^ 0x646F72616E646F6Dull,
             key[0] ^ 0x6C7967656E657261ull, key[1] ^ 0x7465646279746573ull};
  // An empty name may have no bytes at all to point to.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(name.empty() ? "" : name.data());
  std::size_t n = name.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word = loadLittle(p, 8);
    s.v3 ^= word;
    sipRound(s);
    s.v0 ^= word;
  }
  std::uint64_t last = (static_cast<std::uint64_t>(name.size()) << 56) | loadLittle(p, n);
  s.v3 ^= last;
  sipRound(s);
  s.v0 ^= last;
  s.v2 ^= 0xFF;
  sipRound(s);
  sipRound(s);
  sipRound(s);
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

namespace {

// The slot's hash bits come from the top of the hash, its position from the
// bottom, so the two tell different things.
std::uint64_t tagOf(std::uint64_t hash) { return hash & 0xFFFFFFFF00000000ull; }

// The steps all walks over `count` names may take together.
std::size_t probeBudget(std::size_t count) { return kProbesPerName * count + kProbeSlack; }

// Turns the index into its ordered form. Sorting is stable, so the first
// record of each run of equal names is the first of the list that bears it.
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

void countWalk(NameIndex& index, std::size_t probes) {
  index.totalWalk += probes;
  index.longestWalk = std::max(index.longestWalk, probes);
}

}  // namespace

NameIndex buildNameIndex(const NameList& names, const HashKey& key,
                         std::vector<std::int32_t>* firstOfName) {
  std::size_t count = names.ends.size();
  if (firstOfName) firstOfName->resize(count);
  NameIndex index;
  index.names = &names;
  index.key = key;
  std::size_t capacity = 16;
  while (capacity < count * 2) capacity *= 2;
  index.slots.assign(capacity, 0);
  std::size_t mask = capacity - 1;
  std::size_t budget = probeBudget(count);
  std::vector<std::uint64_t> hashes(count);
  for (std::size_t i = 0; i < count; ++i) hashes[i] = hashName(key, nameAt(names, i));
  // The hashes are worked out first, in a loop of their own, whose steps the
  // processor overlaps. Here and in findAllFirstNamed, against a loop that
  // hashes each name as it comes, the run takes 0.88 of the processor time
  // on players-1m and 0.88 to 0.93 on names-200k (two measurements each,
  // each the median ratio of 5 alternate runs, column wall/cpu of
  // `BENCH_ONLY=players-1m,names-200k BENCH_BEFORE=<that build>/rating make
  // bench`).
  for (std::size_t i = 0; i < count; ++i) {
    std::uint64_t hash = hashes[i];
    std::uint64_t tag = tagOf(hash);
    std::size_t probes = 0;
    bool repeated = false;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      if (++probes > kMaxProbes) break;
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
        repeated = true;
        break;
      }
    }
    // It walked as the first record of its name did, which counted already.
    if (repeated) continue;
    countWalk(index, probes);
    if (probes > kMaxProbes || index.totalWalk > budget) {
      orderIndex(index, firstOfName);
      return index;
    }
  }
  return index;
}

namespace {

// The hashes of the names of one batch of lookups that walked far, each
// kept once: open addressing from the hash's top bits, which the table's
// slots do not use; 0 marks an empty slot, so a hash of 0 is kept as 1.
struct FarWalkers {
  std::vector<std::uint64_t> slots;
  std::size_t count = 0;
};

// Keeps `hash`; false when it was kept already.
bool keepFarWalker(FarWalkers& seen, std::uint64_t hash) {
  if (hash == 0) hash = 1;
  if (2 * (seen.count + 1) > seen.slots.size()) {
    std::vector<std::uint64_t> kept = std::move(seen.slots);
    seen.slots.assign(kept.empty() ? 16 : 2 * kept.size(), 0);
    seen.count = 0;
    for (std::uint64_t h : kept) {
      if (h != 0) keepFarWalker(seen, h);
    }
  }
  std::size_t mask = seen.slots.size() - 1;
  for (std::size_t slot = (hash >> 40) & mask;; slot = (slot + 1) & mask) {
    if (seen.slots[slot] == hash) return false;
    if (seen.slots[slot] == 0) {
      seen.slots[slot] = hash;
      ++seen.count;
      return true;
    }
  }
}

// The first record named `name`, or -1 when there is none; `probes` receives
// the slots visited. The walk stops after kMaxProbes + 1 of them.
std::int32_t findHashed(const NameIndex& index, std::string_view name, std::uint64_t hash,
                        std::size_t& probes) {
  const NameList& names = *index.names;
  std::uint64_t tag = tagOf(hash);
  std::size_t mask = index.slots.size() - 1;
  probes = 0;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    if (++probes > kMaxProbes) return -1;
    std::uint64_t entry = index.slots[slot];
    if (entry == 0) return -1;
    std::size_t record = (entry & 0xFFFFFFFFu) - 1;
    if (tagOf(entry) == tag && nameAt(names, record) == name)
      return static_cast<std::int32_t>(record);
  }
}

}  // namespace

std::vector<std::int32_t> findAllFirstNamed(NameIndex& index, const NameList& queries) {
  std::size_t count = queries.ends.size();
  std::vector<std::int32_t> found(count);
  if (!index.isOrdered) {
    std::size_t budget = probeBudget(count);
    std::size_t walked = 0;
    FarWalkers walkedFar;
    std::vector<std::uint64_t> hashes(count);
    for (std::size_t i = 0; i < count; ++i) hashes[i] = hashName(index.key, nameAt(queries, i));
    std::size_t i = 0;
    for (; i < count; ++i) {
      std::size_t probes = 0;
      found[i] = findHashed(index, nameAt(queries, i), hashes[i], probes);
      // A name asked again walks again, but the table is no more crowded for
      // it: a walk beyond kProbesPerName steps counts once for each name.
      bool far = probes > kProbesPerName && probes <= kMaxProbes;
      if (far && !keepFarWalker(walkedFar, hashes[i])) continue;
      countWalk(index, probes);
      walked += probes;
      if (probes > kMaxProbes || walked > budget) break;
    }
    if (i == count) return found;
    // Names were chosen to crowd the table: answer them all by bisection.
    orderIndex(index, nullptr);
  }
  for (std::size_t i = 0; i < count; ++i) found[i] = findOrdered(index, nameAt(queries, i));
  return found;
}

}  // namespace rating
