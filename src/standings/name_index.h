// An index from player names to the first record of a list that bears each
// name. Names are equal only when equal byte for byte.
//
// The index is a hash table, answering in about constant time per name. Its
// hash is keyed: the run takes a fresh key from the system's random source
// (randomKey, io/process.h), so that no report can be written whose
// names all fall on the same slots, and what the index answers is the same
// whatever the key. Tests and the fuzz targets pin the key, so that their
// runs repeat exactly.
//
// Should the walks through the table still grow long, whether one walk takes
// more than kMaxProbes steps or all walks together more than
// kProbesPerName steps a name on average, the index turns into a list of the
// records ordered by name, searched by bisection: no choice of names costs
// more than O(n log n) in all. Each name's walk counts once, however often
// the name comes: in a build, a later record of a name walks to the first
// and is not counted; in a batch of lookups, a name that walked more than
// kProbesPerName steps is remembered (by its hash) and not counted again.
// One name on every row makes the table no more crowded, and so never
// orders it.
//
// The ordered list costs more than the table. Forced from the first name
// (a copy of the tree with kProbesPerName and kProbeSlack set to 0, built
// with -DCMAKE_BUILD_TYPE=Release -DRATING_PIN_KEY=ON as build-ordered),
// `BENCH_BEFORE=build-ordered/rating BENCH_ONLY=players-1m,names-200k make
// bench` shows the table taking 0.42 of the list's processor time on
// players-1m and 0.57 on names-200k: the fallback costs 2.4 and 1.75 times
// as much (medians of paired runs).
#ifndef RATING_STANDINGS_NAME_INDEX_H_
#define RATING_STANDINGS_NAME_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "io/hash_key.h"
#include "report/player_rows.h"

namespace rating {

// The longest walk through the hash table before the index is ordered
// instead. Names of real reports need a handful of steps at most.
inline constexpr std::size_t kMaxProbes = 64;

// The steps that all walks of a build, or of a batch of lookups, may take
// together: this many a name, and kProbeSlack more. With the table at most
// half full and a hash that no one can aim, a walk takes 1.5 steps on
// average for a name that is there and 2.5 for one that is not.
inline constexpr std::size_t kProbesPerName = 4;
inline constexpr std::size_t kProbeSlack = 64;

struct NameIndex {
  const NameList* names = nullptr;
  HashKey key{};
  // Open addressing: each slot holds 32 bits of the name's hash above the
  // record's index + 1, or 0 when empty. The hash bits spare most lookups a
  // visit to a record that has another name: against slots of the index
  // alone, the run takes 0.95 of the processor time on players-1m and 0.98
  // on long-200k (the median ratios of alternate runs, column wall/cpu of
  // `BENCH_ONLY=players-1m,long-200k BENCH_BEFORE=<that build>/rating make
  // bench`).
  std::vector<std::uint64_t> slots;
  // Once ordered: the records' indices by name, and by index among equal
  // names; `slots` is then unused.
  bool isOrdered = false;
  std::vector<std::uint32_t> ordered;
  // The walks counted so far (each name's once, as above), over the build and
  // every lookup: the longest and their sum, in slots visited.
  std::size_t longestWalk = 0;
  std::size_t totalWalk = 0;
};

// Indexes the rows of `names` as they stand now; the list must not change
// while the index is used. When `firstOfName` is given, it receives for each
// row the index of the first row that bears its name (its own for the first).
NameIndex buildNameIndex(const NameList& names, const HashKey& key,
                         std::vector<std::int32_t>* firstOfName = nullptr);

// For each row of `queries`, in order, the index of the first indexed row of
// that name, or -1 when there is none. Lookups whose walks grow too long
// order the index and are answered from the ordered list.
std::vector<std::int32_t> findAllFirstNamed(NameIndex& index, const NameList& queries);

// The hash by which the table files a name under `key` (SipHash-1-3).
std::uint64_t hashName(const HashKey& key, std::string_view name);

}  // namespace rating

#endif  // RATING_STANDINGS_NAME_INDEX_H_
